// A second module, whose name must never be given for an offset of the first.

extern "C" __declspec(dllexport) int neighbourFunction(int value) { return value + 1; }
