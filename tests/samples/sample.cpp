// A module to look names up in. It is never run.

namespace geometry {

struct Square {
  int side;
  int area() const;
};

int Square::area() const { return side * side; }

}  // namespace geometry

static int staticFunction(int side) { return geometry::Square{side}.area() + 1; }

extern "C" __declspec(dllexport) int exportedFunction(int side) { return staticFunction(side) * 2; }
