#pragma once
// The vintrel-data command line, callable in-process so tests run it as users do.
// Returns 0 done, 1 refused data, 2 usage.
#include <ostream>
#include <string>
#include <vector>

int RunDataCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
