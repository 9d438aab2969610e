#include "cli_run.h"
#include "started_program.h"

namespace vorn::testing {

// Standard input from a file and errors into one, as the shell redirects them elsewhere; the
// output comes through a pipe, as it does there.
CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args,
              const std::string& input, const std::string& program) {
    CliRun run{-1, {}, {}};
    {
        StartedProgram cli(program, args, folder.Path(""), folder.Write("stdin.txt", input),
                           folder.Path("stderr.txt"));
        char buffer[4096];
        for (std::size_t got; (got = cli.Read(buffer, sizeof buffer)) > 0;) {
            run.out.append(buffer, got);
        }
        run.status = cli.Wait();
    }
    run.err = folder.Read("stderr.txt");
    return run;
}

}  // namespace vorn::testing
