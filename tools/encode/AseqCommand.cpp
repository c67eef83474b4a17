/*
 * Turns a text list of records into a binary sequence table: the input is read whole, parsed,
 * built in memory and then written. Writing starts after parsing has succeeded, so a bad input
 * leaves an existing output as it was. The constant at the end registers the command.
 */
#include <cstdio>

#include "tools/encode/EncodeCommand.h"
#include "tools/lib/SequenceTableWriter.h"

namespace {

constexpr const char* kName = "aseq";
constexpr const char* kUsage = "IN.txt OUT.seq";

int RunAseq(const std::vector<std::string>& args) {
    CommandLine line;
    ArgumentProblem problem = SplitCommandLine(args, {}, line);
    if (!problem) problem = CheckWords(line.words, {"IN.txt", "OUT.seq"});
    // Wrong arguments print the usage line too; the file and parse errors below print just their
    // message.
    if (problem) return RefuseEncode(kName, kUsage, problem);
    const std::string& input = line.words[0];
    const std::string& output = line.words[1];
    std::vector<u8> bytes;
    std::string error;
    if (!ReadWholeFile(input, bytes, error)) return FailEncode(error);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<SequenceRecordSpec> records;
    if (!ParseSequenceRecords(text, records, error)) return FailEncode(input + ": " + error);
    const std::vector<u8> table = BuildSequenceTable(records);
    if (!WriteWholeFile(output, table, error)) return FailEncode(error);
    std::printf("ASEQ %s: %zu records, %zu bytes\n", output.c_str(), records.size(), table.size());
    return 0;
}

const EncodeCommand kAseqCommand(kName, kUsage, RunAseq);

}  // namespace
