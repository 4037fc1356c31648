// pnhold-dbf killed (SIGKILL) at random points of every command that writes, trial after trial.
// Whatever a kill leaves, check either passes or points to repair, without changing a byte;
// repair mends it; check then passes, and every installed peer reads exactly the records the
// header counts, with the index trees holding every one of them.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace tooltest {
namespace {

namespace fs = std::filesystem;

// With seven commands this makes 140 killed runs, and each one leaves one mended table for the
// peers to read at the end.
constexpr int kTrialsPerCommand = 20;
// The table has 800 records and trialItems marks 80 of them deleted, so the pristine table has 720
// live ones.
constexpr int kItems = 800;
constexpr int kAppendRows = 120;

// Only ITEMS.DBF is written with these tags; PLAIN.DBF, used by the command marked not indexed,
// has none.
const std::vector<TagSpec> kTags = {
    {"CATEGORY", "UPPER(LEFT(CATEGORY,20))"},
    {"PURCHKEY", "DTOS(PURCHDATE)+STR(QUANTITY,12,0)+UPPER(LEFT(BRAND,26))"},
};

// Enough records for a pack or an index build to take a moment; every tenth is deleted.
std::vector<Item> trialItems() {
    const char* categories[] = {"Tools", "Garden", "Kitchenware", "Books", "Lighting"};
    std::vector<Item> items;
    for (int i = 0; i < kItems; ++i) {
        char date[16];
        // Dates stay valid for any i because the month runs 1 to 12 and the day 1 to 28; i = 37
        // gives 20120210.
        std::snprintf(date, sizeof date, "20%02d%02d%02d", i % 25, 1 + i % 12, 1 + i % 28);
        // Brand is Bosch for every third item and Acme otherwise; the last value is true when i %
        // 10 == 3, that is for items 3, 13, ..., 793.
        items.push_back({"Item " + std::to_string(i), i % 3 ? "Acme" : "Bosch", categories[i % 5],
                         static_cast<double>(i % 7), date, 1.5 * i, 2.0 * i, i % 10 == 3});
    }
    return items;
}

std::string appendCsv() {
    std::string csv = "Item,Category,Quantity,PurchDate\n";
    // Row i = 20, for example, reads New 20,Garden,2,2024-02-12.
    for (int i = 0; i < kAppendRows; ++i)
        csv += "New " + std::to_string(i) + ",Garden," + std::to_string(i % 9) + ",2024-02-" +
               std::to_string(10 + i % 18) + "\n";
    return csv;
}

struct Command {
    const char* name;
    std::vector<std::string> args; // "@TABLE" and "@CSV" stand for the files of the trial
    bool indexed = true;           // else the table starts without tags and without an index
};

// Built once on the first call. 'tag add' and 'first tag add' pass the same arguments, but the
// second runs against PLAIN.DBF, so its tag makes the index file from nothing.
const std::vector<Command>& commands() {
    static const std::vector<Command> list = {
        {"append", {"append", "--csv", "@CSV", "@TABLE"}},
        {"append --bulk", {"append", "--csv", "@CSV", "--bulk", "@TABLE"}},
        {"replace",
         {"replace", "--field", "Category", "--from", "Tools", "--to", "Hand tools", "@TABLE"}},
        {"pack", {"pack", "@TABLE"}},
        {"reindex", {"reindex", "@TABLE"}},
        {"tag add", {"tag", "add", "NEWTAG", "UPPER(ITEM)", "@TABLE"}},
        {"first tag add", {"tag", "add", "NEWTAG", "UPPER(ITEM)", "@TABLE"}, false},
    };
    return list;
}

// Copies four bytes in host byte order, which reads the file's little-endian fields as intended on
// a little-endian host; at + 4 must not pass the end of bytes.
std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// What the header counts, and how many of those records are deleted, read from the bytes.
struct Counted {
    std::uint32_t records = 0;
    std::uint32_t deleted = 0;
    std::uint32_t live() const { return records - deleted; }
};

// Takes the record count from bytes 4 to 7, the header length from bytes 8 and 9 and the record
// length from bytes 10 and 11. It then reads each record's first byte, where '*' marks the record
// deleted. With a 97-byte header and 50-byte records, record 2 starts at 97 + 2 * 50 = 197.
Counted countedIn(const std::string& dbf) {
    Counted c;
    c.records = u32At(dbf, 4);
    const std::size_t header =
        static_cast<unsigned char>(dbf[8]) | static_cast<unsigned char>(dbf[9]) << 8;
    const std::size_t length =
        static_cast<unsigned char>(dbf[10]) | static_cast<unsigned char>(dbf[11]) << 8;
    // Records the header counts that lie past the end of the file are not read, so they count as
    // live.
    for (std::uint32_t r = 0; r < c.records && header + r * length < dbf.size(); ++r)
        c.deleted += dbf[header + r * length] == '*';
    return c;
}

// The mended tables of every trial, gathered in one folder so that each peer starts once.
struct MendedTable {
    std::string name; // base name, also the peers' layer name
    Counted counted;
};

// Takes its arguments in triples of base path, record count and live count. dbfread must report
// the header count, a number of live plus deleted records equal to it, and the live count, while
// python3-dbf is checked on the total only. A module that fails to import is passed over; any
// failure is printed and makes the exit status 1.
const char* kPythonPeers = R"(
import sys
failures = []
try:
    from dbfread import DBF
    for base, records, live in zip(sys.argv[1::3], sys.argv[2::3], sys.argv[3::3]):
        t = DBF(base + '.DBF')
        got = (t.header.numrecords, len(t.records) + len(t.deleted), len(t.records))
        if got != (int(records), int(records), int(live)):
            failures.append('dbfread %s: count, read, live %s' % (base, got))
except ImportError:
    pass
try:
    import dbf
    for base, records in zip(sys.argv[1::3], sys.argv[2::3]):
        t = dbf.Table(base + '.DBF'); t.open(dbf.READ_ONLY)
        if len(t) != int(records):
            failures.append('python3-dbf %s: %d records' % (base, len(t)))
        t.close()
except ImportError:
    pass
print('\n'.join(failures))
sys.exit(1 if failures else 0)
)";

// XBase.pm reads the table as dbf_dump does; XBase::Index walks every tag of the index file.
const char* kPerlPeers = R"PERL(
use XBase; use XBase::Index;
my $bad = 0;
while (my ($base, $records, $live) = splice(@ARGV, 0, 3)) {
  my $t = XBase->new("$base.DBF") or die XBase->errstr;
  my $n = $t->last_record + 1;
  my $c = $t->prepare_select; my $shown = 0; $shown++ while $c->fetch;
  if ($n != $records || $shown != $live) { print "XBase $base: $n records, $shown shown\n"; $bad++ }
  next unless -e "$base.MDX";
  my @tags = XBase::Index->new("$base.MDX")->tags or die "$base.MDX lists no tags\n";
  for my $tag (@tags) {
    my $ix = XBase::Index->new("$base.MDX", tag => $tag) or die XBase::Index->errstr;
    $ix->prepare_select; my ($prev, $prec, $cnt, %seen, $wrong) = (undef, 0, 0);
    while (my ($k, $r) = $ix->fetch) {
      $cnt++; $wrong++ if $r < 1 || $r > $n || $seen{$r}++;
      $wrong++ if defined $prev && ($k lt $prev || ($k eq $prev && $r <= $prec));
      ($prev, $prec) = ($k, $r) }
    die $ix->errstr if $ix->errstr;
    if ($wrong || $cnt != $n) { print "XBase::Index $base $tag: $cnt keys, $n records, $wrong wrong\n"; $bad++ }
  }
}
exit($bad ? 1 : 0);
)PERL";

// "" when the peers agree with the counts; otherwise what they said.
std::string peerDisagreements(const std::string& folder, const std::vector<MendedTable>& tables) {
    // Each peer's complaints are appended here, so one call reports every peer that disagrees.
    std::string problems;
    // A peer counts as failing on any nonzero status or any output on standard error, and its
    // output is kept for the message.
    auto note = [&](const std::string& what, const ProcessResult& r) {
        if (r.status != 0 || !r.err.empty())
            problems += what + ": status " + std::to_string(r.status) + "\n" + r.out + r.err;
    };
    // Laid out as both scripts read their argv: folder/name, records, live, once per table.
    std::vector<std::string> triples;
    for (const MendedTable& t : tables) {
        triples.push_back(folder + "/" + t.name);
        triples.push_back(std::to_string(t.counted.records));
        triples.push_back(std::to_string(t.counted.live()));
    }
    // The Python peers run only when the interpreter is present; the script itself skips each
    // module that is not.
    if (installed("/usr/bin/python3")) {
        std::vector<std::string> argv = {"/usr/bin/python3", "-c", kPythonPeers};
        argv.insert(argv.end(), triples.begin(), triples.end());
        note("dbfread / python3-dbf", run(argv));
    }
    // Probes that Perl loads both modules before running the script that needs them.
    if (run({"perl", "-MXBase", "-MXBase::Index", "-e", "1"}).status == 0) {
        std::vector<std::string> argv = {"perl", "-e", kPerlPeers};
        argv.insert(argv.end(), triples.begin(), triples.end());
        note("XBase.pm / XBase::Index", run(argv));
    }
    if (installed("ogrinfo")) {
        // One run over the folder lists every table as a layer named after its base name;
        // -fields=NO leaves out the field values.
        const ProcessResult r = run({"ogrinfo", "-ro", "-al", "-fields=NO", folder});
        note("ogrinfo", r);
        for (const MendedTable& t : tables) {
            const std::string layer = "Layer name: " + t.name + "\n";
            const std::size_t at = r.out.find(layer);
            const std::string count = "Feature Count: " + std::to_string(t.counted.records) + "\n";
            // The expected count passes only if it is the first Feature Count line after this
            // table's layer line, so another layer's count cannot match.
            if (at == std::string::npos || r.out.find(count, at) != r.out.find("Feature Count", at))
                problems += "ogrinfo counts " + t.name + " otherwise\n";
            // The layer's feature lines are compared with the live count, since deleted records
            // are expected not to be listed.
            if (countOf(r.out, "OGRFeature(" + t.name + "):") != t.counted.live())
                problems += "ogrinfo lists another number of " + t.name + "'s records\n";
        }
    }
    for (const MendedTable& t : tables) {
        const std::string dbf = folder + "/" + t.name + ".DBF";
        if (installed("pgdbf")) {
            const ProcessResult r = run({"pgdbf", "-s", "cp1252", dbf});
            note("pgdbf " + t.name, r);
            std::size_t rows = 0;
            bool copying = false;
            // Only the rows between a \COPY line and the \. line are counted; clearing the flag
            // before the add and setting it after keeps both marker lines out of the count.
            for (const std::string& line : lines(r.out)) {
                if (line.starts_with("\\."))
                    copying = false;
                rows += copying;
                if (line.starts_with("\\COPY"))
                    copying = true;
            }
            if (rows != t.counted.live())
                problems += "pgdbf wrote " + std::to_string(rows) + " rows of " + t.name + "\n";
        }
        if (installed("dbview")) {
            const ProcessResult r = run({"dbview", "-b", "-t", "-D", dbf});
            note("dbview " + t.name, r);
            // dbview is expected to print one line for every record the header counts, deleted
            // ones included.
            if (lines(r.out).size() != t.counted.records)
                problems += "dbview shows another number of " + t.name + "'s records\n";
        }
    }
    return problems;
}

TEST(CrashTrials, EveryKillLeavesATableRepairMendsForCheckAndThePeers) {
    // A fresh seed is drawn on each run and printed with any failure through the trace.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TempFolder work;
    const std::string pristineFolder = work.file("pristine");
    fs::create_directory(pristineFolder);
    // Both tables hold the same items, but only ITEMS gets the tags and so an MDX beside it.
    writeItemTable(pristineFolder + "/PLAIN.DBF", trialItems());
    writeItemTable(pristineFolder + "/ITEMS.DBF", trialItems(), kTags);
    // The pristine bytes are kept in memory so that each trial can start from them after the
    // previous run was killed.
    const std::string plainDbf = readFile(pristineFolder + "/PLAIN.DBF");
    const std::string pristineDbf = readFile(pristineFolder + "/ITEMS.DBF");
    const std::string pristineMdx = readFile(pristineFolder + "/ITEMS.MDX");
    const std::string mendedFolder = work.file("mended");
    fs::create_directory(mendedFolder);
    std::vector<MendedTable> mended;
    // Every trial works on these paths, which restore overwrites before each run.
    const std::string table = work.file("ITEMS.DBF");
    const std::string mdx = work.file("ITEMS.MDX");
    writeFile(work.file("rows.csv"), appendCsv());

    // For each command, these count how many runs died by the kill and how many left a table that
    // check flagged; both are used only as test properties.
    std::map<std::string, int> killedMidway;
    std::map<std::string, int> leftForRepair;
    for (const Command& command : commands()) {
        std::vector<std::string> argv = {toolPath()};
        for (const std::string& arg : command.args)
            argv.push_back(arg == "@TABLE" ? table : arg == "@CSV" ? work.file("rows.csv") : arg);
        // Removes any MDX first, so that one made by a 'first tag add' run does not carry into the
        // next trial, then puts back the pristine MDX only for indexed commands.
        const auto restore = [&] {
            writeFile(table, command.indexed ? pristineDbf : plainDbf);
            fs::remove(mdx);
            if (command.indexed)
                writeFile(mdx, pristineMdx);
        };
        // A whole run sets the span the kills fall in, so they land inside it on any machine.
        restore();
        const auto started = std::chrono::steady_clock::now();
        // This run is not killed and must succeed; its duration becomes the span.
        ASSERT_EQ(run(argv).status, 0) << command.name;
        const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();

        for (int trial = 0; trial < kTrialsPerCommand; ++trial) {
            SCOPED_TRACE(std::string(command.name) + ", trial " + std::to_string(trial));
            restore();
            ChildProcess child(argv);
            // Sleeps a uniform 0 to span microseconds, so a 40000 µs span puts the kill within the
            // first 40 ms; the + 1 keeps the modulus nonzero when the run took under a
            // microsecond.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (span + 1)));
            child.kill();
            // Counted only when the child died of the signal, reported as 128 + SIGKILL. A run
            // that finished before the kill exits with its own status and is not counted.
            killedMidway[command.name] += child.wait().status == 128 + SIGKILL;
            // A safe write killed before its rename leaves its hidden temporary file; the
            // table and index are whole without it.
            for (const auto& entry : fs::directory_iterator(work.path()))
                if (entry.path().filename().string().starts_with(".ITEMS."))
                    fs::remove(entry.path());

            // The bytes as they were before check, used to show that check only reads.
            const std::string left = readFile(table);
            const ProcessResult before = runTool({"check", table});
            EXPECT_EQ(readFile(table), left) << "check changed the table";
            // A nonzero status from check means the kill left something for repair; that status
            // must then be exactly 1, with the repair command named.
            leftForRepair[command.name] += before.status != 0;
            if (before.status != 0) {
                EXPECT_EQ(before.status, 1) << before.out << before.err;
                EXPECT_NE(before.out.find("pnhold-dbf repair"), std::string::npos) << before.out;
            }
            // Repair runs after every trial, even when check passed, so it must also succeed on a
            // table that needs nothing.
            const ProcessResult repaired = runTool({"repair", table});
            ASSERT_EQ(repaired.status, 0) << repaired.err;
            const ProcessResult after = runTool({"check", table});
            // On failure, shows what check said before, what repair did and what check says now.
            ASSERT_EQ(after.status, 0) << "before repair:\n"
                                       << before.out << "repair: " << repaired.out << "after:\n"
                                       << after.out;

            const std::string dbf = readFile(table);
            const Counted counted = countedIn(dbf);
            // Every command here keeps or adds live records, so a kill at any point must leave at
            // least the pristine 720.
            EXPECT_GE(counted.live(), countedIn(pristineDbf).live());
            std::string name = "T"; // appended to: GCC 12 at -O3 warns falsely on "T" + a temporary
            // Names run T0, T1, ... in trial order, unique across all commands.
            name += std::to_string(mended.size());
            writeFile(mendedFolder + "/" + name + ".DBF", dbf);
            // Tables without an index get no MDX copied, so the Perl script skips their index
            // walk.
            if (fs::exists(mdx))
                writeFile(mendedFolder + "/" + name + ".MDX", readFile(mdx));
            mended.push_back({name, counted});
        }
    }
    for (const auto& [name, count] : killedMidway)
        RecordProperty(name + " killed midway", count);
    for (const auto& [name, count] : leftForRepair)
        RecordProperty(name + " left for repair", count);
    // The peers run once over all the mended tables, and no complaint is expected from any of
    // them.
    EXPECT_EQ(peerDisagreements(mendedFolder, mended), "");
}

} // namespace
} // namespace tooltest
