#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace pelloran::test {

// One of the modules built in this folder, and what describe.py found out about it.
class SampleModule {
 public:
  explicit SampleModule(const std::string& name) : path(SAMPLES_FOLDER "/" + name + ".dll") {
    std::ifstream file(SAMPLES_FOLDER "/" + name + ".properties");
    for (std::string key, value; std::getline(file, key, '=') && std::getline(file, value);) {
      facts[key] = value;
    }
  }

  [[nodiscard]] std::string blobInHex() const { return facts.at("blob"); }
  [[nodiscard]] std::uint32_t sizeOfImage() const { return number("sizeOfImage"); }
  [[nodiscard]] std::uint32_t offsetOf(const std::string& function) const {
    return number(function);
  }

  const std::string path;

 private:
  [[nodiscard]] std::uint32_t number(const std::string& key) const {
    return static_cast<std::uint32_t>(std::stoul(facts.at(key), nullptr, 16));
  }

  std::map<std::string, std::string> facts;
};

}  // namespace pelloran::test
