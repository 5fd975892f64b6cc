/*
 * Parses the arguments and runs the app; a parse result that asks to exit ends the process with
 * its message and status before an App is built.
 */
#include "App.h"
#include "CommandLine.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLineResult parsed = CommandLine::Parse(args);
    if (parsed.action == CommandLineResult::Action::Exit) {
        std::fputs(parsed.message.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }
    for (const std::string& note : parsed.notes) std::fprintf(stderr, "%s\n", note.c_str());
    App app(parsed.options, argc > 0 ? argv[0] : "");
    return app.Run();
}
