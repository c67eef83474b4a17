#pragma once
// A refusal of the data generator: the message names the resource, or the source
// file and line, that broke a rule. The generator stops at the first one.
#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
  public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

// "file:line: message", the form compilers use, so editors jump to the place.
inline DataError DataErrorAt(const std::string& file, size_t line, const std::string& message) {
    return DataError(file + ":" + std::to_string(line) + ": " + message);
}
