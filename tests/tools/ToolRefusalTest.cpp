// How the data tools refuse a wrong command line (exit 2: a line naming the argument
// and what is wrong with it, then the command's usage line) and fail on a file they
// cannot read or write (exit 1: the file and the system's reason).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/tools/PngFixtures.h"
#include "tools/lib/FontCommand.h"
#include "tools/lib/PackCommand.h"

namespace {

// Each row of the tables below is one command line together with the exit code and the two stderr
// lines it must produce. Check expands the folder mark, hands the arguments to a runner and
// compares what comes back. The runner is either a started program or a command function called
// in-process; both take the arguments, fill in the error text and return the exit code, so Check
// treats them alike.
struct Invocation {
    std::vector<std::string> args;  // "%" in an argument stands for the test's folder
    int exit;
    std::string line;   // the first line on stderr, with "%" for the folder
    std::string usage;  // how the second line starts (refusals only)
};

// Runs a tool's command line in-process, as its main does.
template <class Command>
auto InProcess(Command command) {
    return [command](const std::vector<std::string>& args, std::string& err) {
        std::ostringstream out, errors;
        const int exit = command(args, out, errors);
        err = errors.str();
        return exit;
    };
}

// The folder holds one small input for each kind of file that the rows need to exist. Names such
// as none.act or no/o.bmc are deliberately never created, so a row can fail on them.
class ToolRefusalTest : public ::testing::Test {
  protected:
    ToolRefusalTest() {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a string literal. It returns a pointer into that array, and root_ takes a copy
        // before the array goes out of scope.
        char pattern[] = "/tmp/vintrel-refusal-XXXXXX";
        root_ = mkdtemp(pattern);
        WritePalette(At("p.act"), TestColours());
        EXPECT_TRUE(WritePng(At("in.png"), 4, 4, 1, std::vector<u8>(16, 1), TestColours()));
        // This text serves the commands that read text, and also the font test as a file that
        // exists but holds no font.
        std::ofstream(At("in.txt")) << "one\n";
        // Four bytes are no usable sound, which is enough here: the rows that name this file are
        // refused for their arguments.
        std::ofstream(At("in.wav")) << "RIFF";
    }
    ~ToolRefusalTest() override { std::filesystem::remove_all(root_); }

    std::string At(const std::string& name) const { return root_ + "/" + name; }
    // Replaces each "%" with the folder, so "%/in.png" becomes root_ + "/in.png". The tables can
    // thus be written down before the folder's random name is known.
    std::string Expand(const std::string& text) const {
        std::string out;
        for (char c : text) out += c == '%' ? root_ : std::string(1, c);
        return out;
    }

    // Runs each invocation through `run` (exit code, stderr) and checks both lines.
    template <class Run>
    void Check(const std::vector<Invocation>& table, Run run) {
        for (const Invocation& c : table) {
            std::vector<std::string> args;
            std::string shown;
            for (const std::string& a : c.args) {
                args.push_back(Expand(a));
                shown += a + " ";
            }
            // Adds the arguments, with "%" still in them, to each failure below, since all rows
            // share the same checks.
            SCOPED_TRACE(shown);
            std::string err;
            EXPECT_EQ(run(args, err), c.exit);
            std::istringstream lines(err);
            // Both strings start empty, and a line that is not there leaves its string empty, so
            // missing output fails the comparison of the first line.
            std::string first, second;
            std::getline(lines, first);
            std::getline(lines, second);
            EXPECT_EQ(first, Expand(c.line));
            // A refusal must go on with the usage line, and rfind from position 0 gives 0 only if
            // the line starts with c.usage. With the other exit codes, a second line would be an
            // error.
            if (c.exit == 2) {
                EXPECT_EQ(second.rfind(c.usage, 0), 0u) << second;
            } else {
                EXPECT_EQ(second, "") << "one line";
            }
        }
    }

    std::string root_;
};

TEST_F(ToolRefusalTest, Encode) {
    // Only the start of the usage line is given; further options may follow it in the real output.
    const std::string bmpx = "usage: vintrel-encode bmpx --format 0|1|2|3 IN.png OUT.bmc --palette P.act";
    const std::string anmc = "usage: vintrel-encode anmc OUT.amc FRAME.png[@X,Y]...";
    // The system's text for a path that does not exist. It is the same for an input file that is
    // missing and for an output whose folder is missing.
    const std::string enoent = ": No such file or directory";
    // The rows also fix which complaint comes first. A bad placement is refused with 2 although
    // the palette none.act does not exist either, so arguments are judged before files are opened.
    // An unknown --bogus is named even though --palette is missing as well.
    Check(
        {
            {{}, 2, "vintrel-encode: COMMAND: missing", "usage: vintrel-encode "},
            {{"nonsense"}, 2, "vintrel-encode: nonsense: unknown command", "usage: vintrel-encode "},
            {{"bmpx", "--format", "4", "%/in.png", "%/o.bmc", "--palette", "%/p.act"},
             2,
             "vintrel-encode: --format 4: takes 0 to 3",
             bmpx},
            {{"bmpx", "%/in.png", "%/o.bmc"}, 2, "vintrel-encode: --palette: missing", bmpx},
            {{"bmpx", "%/in.png", "--palette", "%/p.act"}, 2, "vintrel-encode: OUT.bmc: missing", bmpx},
            {{"bmpx", "%/in.png", "%/o.bmc", "extra", "--palette", "%/p.act"},
             2,
             "vintrel-encode: extra: one argument too many",
             bmpx},
            {{"bmpx", "--bogus", "%/in.png", "%/o.bmc"}, 2, "vintrel-encode: --bogus: unknown option", bmpx},
            {{"bmpx", "%/in.png", "%/o.bmc", "--palette"}, 2, "vintrel-encode: --palette: needs a value", bmpx},
            {{"bmpc", "%/in.png", "--palette", "%/p.act"},
             2,
             "vintrel-encode: OUT.bmc: missing",
             "usage: vintrel-encode bmpc IN.png OUT.bmc"},
            {{"anmc", "%/o.amc", "f.png@-99999,5", "--palette", "%/none.act"},
             2,
             "vintrel-encode: f.png@-99999,5: the placement takes X,Y from -32768 to 32767",
             anmc},
            {{"anmc", "%/o.amc", "--palette", "%/p.act"}, 2, "vintrel-encode: FRAME.png: missing", anmc},
            {{"anmc", "%/o.amc", "%/in.png", "--alpha", "--palette", "%/p.act"},
             2,
             "vintrel-encode: --alpha: needs --rle",
             anmc},
            {{"aseq", "%/in.txt"}, 2, "vintrel-encode: OUT.seq: missing", "usage: vintrel-encode aseq IN.txt OUT.seq"},
            {{"afc", "%/in.wav", "%/o.afc", "--rate", "16000"},
             2,
             "vintrel-encode: --rate 16000: takes 11025, 22050 or 44100",
             "usage: vintrel-encode afc IN.wav OUT.afc"},
            {{"aiff", "%/in.wav", "%/o.aif", "--lips", "auto"},
             2,
             "vintrel-encode: --lips: unknown option",
             "usage: vintrel-encode aiff IN.wav OUT.aif"},
            {{"bmpx", "%/in.png", "%/o.bmc", "--palette", "%/none.act"},
             1,
             "vintrel-encode: cannot read %/none.act" + enoent,
             ""},
            {{"bmpc", "%/none.png", "%/o.bmc", "--palette", "%/p.act"},
             1,
             "vintrel-encode: cannot read %/none.png" + enoent,
             ""},
            {{"bmpx", "%/in.png", "%/no/o.bmc", "--palette", "%/p.act"},
             1,
             "vintrel-encode: cannot write %/no/o.bmc" + enoent,
             ""},
            {{"aseq", "%/none.txt", "%/o.seq"}, 1, "vintrel-encode: cannot read %/none.txt" + enoent, ""},
            {{"afc", "%/none.wav", "%/o.afc"}, 1, "vintrel-encode: cannot read %/none.wav" + enoent, ""},
        },
        [&](const std::vector<std::string>& args, std::string& err) {
            // Unlike the pack and font tests, this one starts the built program, so its main takes
            // part too. The single quotes make the shell pass each argument on unchanged and as
            // one word.
            std::string command = VINTREL_ENCODE_PATH;
            for (const std::string& a : args) command += " '" + a + "'";
            // The redirection empties err.txt on each run, so no lines of an earlier row are left
            // in it.
            command += " 2>" + At("err.txt");
            const int status = std::system(command.c_str());
            std::ifstream in(At("err.txt"));
            err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A program that ends without a normal exit gives -1, which no row expects.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        });
}

TEST_F(ToolRefusalTest, Pack) {
    // Used for every row that names no subcommand; --list, strings, rects and voices answer with
    // usage lines of their own.
    const std::string pack = "usage: vintrel-pack OUT.dat SRC_DIR [--version N]";
    // The source folder in these rows is the test's own folder, which exists, so the faulty
    // argument is all there is to complain about. 70000 is refused because a version must fit 16
    // bits, up to 65535. For a missing output folder the input in.txt does exist, so the run gets
    // as far as writing.
    Check(
        {
            {{}, 2, "vintrel-pack: OUT.dat: missing", pack},
            {{"--bogus"}, 2, "vintrel-pack: --bogus: unknown option", pack},
            {{"%/out.dat"}, 2, "vintrel-pack: SRC_DIR: missing", pack},
            {{"%/out.dat", "%", "--version"}, 2, "vintrel-pack: --version: needs a value", pack},
            {{"%/out.dat", "%", "--version", "70000"},
             2,
             "vintrel-pack: --version 70000: takes a number from 0 to 65535",
             pack},
            {{"%/out.dat", "%", "extra"}, 2, "vintrel-pack: extra: one argument too many", pack},
            {{"--list"}, 2, "vintrel-pack: FILE.dat: missing", "usage: vintrel-pack --list FILE.dat"},
            {{"strings", "%/o.str"}, 2, "vintrel-pack: IN.txt: missing", "usage: vintrel-pack strings OUT.str IN.txt"},
            {{"rects", "%/o.rect", "%/in.txt", "x"},
             2,
             "vintrel-pack: x: one argument too many",
             "usage: vintrel-pack rects OUT.rect IN.txt"},
            {{"voices", "%/o.str", "%/in.txt", "--sort"},
             2,
             "vintrel-pack: --sort: needs a value",
             "usage: vintrel-pack voices OUT.str IN.txt"},
            {{"--list", "%/none.dat"}, 1, "vintrel-pack: cannot read %/none.dat: No such file or directory", ""},
            {{"strings", "%/o.str", "%/none.txt"},
             1,
             "vintrel-pack: cannot read %/none.txt: No such file or directory",
             ""},
            {{"strings", "%/no/o.str", "%/in.txt"},
             1,
             "vintrel-pack: cannot write %/no/o.str: No such file or directory",
             ""},
        },
        InProcess(RunPackCommand));
}

TEST_F(ToolRefusalTest, Font) {
    const std::string usage = "usage: vintrel-font OUT.fnt --ttf FILE.ttf --size PX";
    // f.ttf is never created, yet these rows exit with 2, so size and character range are checked
    // before the font is opened. A size of 200 lies above the limit of 96, and a range from 65 to
    // 64 is empty. The last two rows separate a file that cannot be opened, which gets the
    // system's reason, from in.txt, which opens but is no font.
    Check(
        {
            {{}, 2, "vintrel-font: OUT.fnt: missing", usage},
            {{"%/o.fnt"}, 2, "vintrel-font: --ttf: missing", usage},
            {{"%/o.fnt", "--ttf", "f.ttf"}, 2, "vintrel-font: --size: missing", usage},
            {{"%/o.fnt", "--ttf"}, 2, "vintrel-font: --ttf: needs a value", usage},
            {{"%/o.fnt", "--ttf", "f.ttf", "--size", "200"},
             2,
             "vintrel-font: --size 200: takes 4 to 96 pixels",
             usage},
            {{"%/o.fnt", "--bold", "1"}, 2, "vintrel-font: --bold: unknown option", usage},
            {{"%/o.fnt", "x.fnt", "--ttf", "f.ttf", "--size", "12"},
             2,
             "vintrel-font: x.fnt: one argument too many",
             usage},
            {{"%/o.fnt", "--ttf", "f.ttf", "--size", "12", "--first", "65", "--last", "64"},
             2,
             "vintrel-font: --last 64: lies before --first",
             usage},
            {{"%/o.fnt", "--ttf", "%/none.ttf", "--size", "12"},
             1,
             "vintrel-font: cannot read %/none.ttf: No such file or directory",
             ""},
            {{"%/o.fnt", "--ttf", "%/in.txt", "--size", "12"},
             1,
             "vintrel-font: %/in.txt: not a font file FreeType can read",
             ""},
        },
        InProcess(RunFontCommand));
}

}  // namespace
