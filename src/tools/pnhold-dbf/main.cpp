/*
 * Parses the command line, then runs the command whose name equals inv.command exactly, with
 * two-word names such as "tag add" matched as one string. Usage errors also print the usage text.
 * Every caught error ends with status 2; otherwise the command's own return value is the exit
 * status.
 */
#include "CommandLine.h"
#include "Commands.h"

#include <iostream>
#include <new>

namespace {

constexpr int kErrorStatus = 2;

int dispatch(const pnhold_dbf::Invocation& inv) {
    using namespace pnhold_dbf;
    static const std::pair<const char*, int (*)(const Invocation&)> commands[] = {
        {"info", runInfo},       {"check", runCheck},     {"dump", runDump},
        {"count", runCount},     {"tag add", runTagAdd},  {"tag delete", runTagDelete},
        {"append", runAppend},   {"replace", runReplace}, {"pack", runPack},
        {"reindex", runReindex}, {"repair", runRepair},
    };
    for (const auto& [name, run] : commands)
        if (inv.command == name)
            return run(inv);
    throw UsageError("unknown command: " + inv.command);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const pnhold_dbf::Invocation inv = pnhold_dbf::parseCommandLine(argc, argv);
        if (inv.help) {
            std::cout << pnhold_dbf::kUsage;
            return 0;
        }
        return dispatch(inv);
    } catch (const pnhold_dbf::UsageError& e) {
        std::cerr << "pnhold-dbf: " << e.what() << "\n\n" << pnhold_dbf::kUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << "pnhold-dbf: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "pnhold-dbf: " << e.what() << '\n';
    }
    return kErrorStatus;
}
