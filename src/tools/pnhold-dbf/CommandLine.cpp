/*
 * Turns pnhold-dbf's command line into an Invocation and holds the usage text. parseCommandLine
 * takes the command word, joining "tag" with the word after it, and looks it up in the table that
 * commandSpecs builds. It then reads only the options that command's spec allows and requires
 * exactly the spec's number of positional words. Finally, requireOptions demands the options a
 * command cannot do without. Every mistake is thrown as a UsageError naming the offending word or
 * option.
 */
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pnhold_dbf {

// The exit statuses listed here match what runCheck returns: 0 when sound and 1 when faults are
// found.
const char* const kUsage =
    R"(Usage: pnhold-dbf COMMAND [OPTIONS] ... TABLE.DBF

Looks into or repairs a dBase table and its production index (.MDX).
Options come first, the table path last.

Commands:
  info TABLE                     header, fields, record counts, tags, language driver, the
                                 code page text is read by and the memo file
  check TABLE                    structure, record count against the file size, and every
                                 tag's order against its key expression; exit status 1 and
                                 the faults listed when the table is not sound (a fault that
                                 repair mends says so)
  dump --csv [--tag NAME | --expr EXPR] TABLE
                                 live records as CSV (UTF-8) on standard output, in record
                                 order, in a tag's order or in the order of a key expression;
                                 memo texts and text of other code pages decoded, and what
                                 cannot be read (a damaged index or memo file) said on
                                 standard error
  count --contains FIELD=TEXT TABLE
                                 number of live records whose field contains TEXT (letters
                                 a to z compared without case)
  tag add NAME EXPR TABLE        adds a tag to the production index (exclusive use)
  tag delete NAME TABLE          deletes a tag (exclusive use)
  append --csv FILE [--bulk] TABLE
                                 appends the rows of a UTF-8 CSV file whose header line names
                                 fields; each row is on disk when it is posted, or with
                                 --bulk the whole file is synced once at the end
  replace --field NAME --from OLD --to NEW TABLE
                                 sets NEW in every live record whose field holds OLD as its
                                 whole value (texts with letters a to z compared without
                                 case, numbers as numbers, dates as YYYY-MM-DD or YYYYMMDD);
                                 synced once at the end (exclusive use)
  pack TABLE                     removes deleted records (exclusive use)
  reindex TABLE                  rebuilds the production index (exclusive use)
  repair TABLE                   mends what a run that died mid-change left: discards the
                                 bytes of an unfinished append and brings an index file that
                                 lacks changes up to date (exclusive use)

Options:
  --help                         this text

Exit status: 0 done (check: the table is sound), 1 check found faults, 2 error.
)";

namespace {

// One command's grammar: the options that take a value, the options that stand alone, and how many
// positional words follow them.
struct CommandSpec {
    std::string_view name;
    std::vector<std::string_view> valueOptions;
    std::vector<std::string_view> flagOptions;
    std::size_t arguments; // positional words including the table
    std::string_view synopsis;
};

// The function-local static is built on the first call and lives until the program ends, so the
// references it returns stay valid.
const std::vector<CommandSpec>& commandSpecs() {
    static const std::vector<CommandSpec> specs = {
        {"info", {}, {}, 1, "info TABLE"},
        {"check", {}, {}, 1, "check TABLE"},
        {"dump", {"--tag", "--expr"}, {"--csv"}, 1, "dump --csv [--tag NAME | --expr EXPR] TABLE"},
        {"count", {"--contains"}, {}, 1, "count --contains FIELD=TEXT TABLE"},
        {"tag add", {}, {}, 3, "tag add NAME EXPR TABLE"},
        {"tag delete", {}, {}, 2, "tag delete NAME TABLE"},
        {"append", {"--csv"}, {"--bulk"}, 1, "append --csv FILE [--bulk] TABLE"},
        {"replace",
         {"--field", "--from", "--to"},
         {},
         1,
         "replace --field NAME --from OLD --to NEW TABLE"},
        {"pack", {}, {}, 1, "pack TABLE"},
        {"reindex", {}, {}, 1, "reindex TABLE"},
        {"repair", {}, {}, 1, "repair TABLE"},
    };
    return specs;
}

bool contains(const std::vector<std::string_view>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Checks what the spec table cannot express: options that are required, options that exclude each
// other, and values with a required shape. The options.at call for --contains is reached only
// after need has confirmed the option is present.
void requireOptions(const Invocation& inv, const CommandSpec& spec) {
    auto need = [&](const char* option) {
        if (!inv.has(option))
            throw UsageError(std::string(spec.name) + " needs " + option + " (" +
                             std::string(spec.synopsis) + ")");
    };
    if (inv.command == "dump") {
        need("--csv");
        if (inv.has("--tag") && inv.has("--expr"))
            throw UsageError("dump takes --tag or --expr, not both");
    } else if (inv.command == "count") {
        need("--contains");
        if (inv.options.at("--contains").find('=') == std::string::npos)
            throw UsageError("--contains needs FIELD=TEXT");
    } else if (inv.command == "append") {
        need("--csv");
    } else if (inv.command == "replace") {
        need("--field");
        need("--from");
        need("--to");
    }
}

} // namespace

Invocation parseCommandLine(int argc, char** argv) {
    Invocation inv;
    // argv[0], the program name, is left out of the words.
    std::vector<std::string> words(argv + 1, argv + argc);
    // --help anywhere wins over every other word, even an unknown command; -h and help count only
    // as the first word.
    if (std::find(words.begin(), words.end(), "--help") != words.end() ||
        (!words.empty() && (words[0] == "-h" || words[0] == "help"))) {
        inv.help = true;
        return inv;
    }
    if (words.empty())
        throw UsageError("no command given");
    std::size_t at = 1;
    inv.command = words[0];
    // "tag add" and "tag delete" are the names in the spec table, so for these the options start
    // after the second word.
    if (inv.command == "tag") {
        if (words.size() < 2)
            throw UsageError("tag needs add or delete");
        inv.command += " " + words[1];
        at = 2;
    }
    const auto& specs = commandSpecs();
    const auto spec = std::find_if(specs.begin(), specs.end(),
                                   [&](const CommandSpec& s) { return s.name == inv.command; });
    if (spec == specs.end())
        throw UsageError("unknown command: " + inv.command);

    // Options end at "--", which is skipped, or at the first word that is not an option; a lone
    // "-" is positional. Everything after that is positional, so an option written after the table
    // fails the count check: "dump T.DBF --csv" has two positional words where one is allowed.
    for (; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (word == "--") {
            ++at;
            break;
        }
        if (word.size() < 2 || word[0] != '-')
            break;
        std::string name = word;
        std::string value;
        bool inlineValue = false;
        // Only long options split at '=': "--tag=NAME" gives the name --tag and the value NAME.
        if (const auto eq = word.find('='); eq != std::string::npos && word.starts_with("--")) {
            name = word.substr(0, eq);
            value = word.substr(eq + 1);
            inlineValue = true;
        }
        // A repeated option is refused even when both copies have the same value.
        if (inv.options.count(name))
            throw UsageError(name + " given twice");
        if (contains(spec->valueOptions, name)) {
            if (!inlineValue) {
                if (at + 1 >= words.size())
                    throw UsageError(name + " needs a value");
                value = words[++at];
            }
            inv.options[name] = value;
        } else if (contains(spec->flagOptions, name) && !inlineValue) {
            inv.options[name] = "";
        } else {
            throw UsageError("unknown option for " + inv.command + ": " + word);
        }
    }
    inv.arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(at), words.end());
    if (inv.arguments.size() != spec->arguments)
        throw UsageError(std::string("usage: pnhold-dbf ") + std::string(spec->synopsis));
    requireOptions(inv, *spec);
    return inv;
}

} // namespace pnhold_dbf
