#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/encode/EncodeCommand.h"
#include "tools/lib/SequenceTableWriter.h"

namespace {

int RunAseq(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vintrel-encode aseq IN.txt OUT.seq\n");
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<SequenceRecordSpec> records;
    std::string error;
    if (!ParseSequenceRecords(text, records, error)) {
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    const std::vector<u8> table = BuildSequenceTable(records);
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table.data()), std::streamsize(table.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", args[1].c_str());
        return 1;
    }
    std::printf("ASEQ %s: %zu records, %zu bytes\n", args[1].c_str(), records.size(), table.size());
    return 0;
}

const EncodeCommand kAseqCommand("aseq", "IN.txt OUT.seq", RunAseq);

}  // namespace
