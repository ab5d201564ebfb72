/*
 * Runs the process from command line to exit code: arguments that can be answered alone end it
 * before an Application exists, and otherwise the status the Application has after construction
 * decides between entering its event loop and returning a code at once.
 */
#include "app/Application.h"
#include "app/CommandLineOptions.h"

int main(int argc, char *argv[])
{
    // Help and version are answered before the window system is touched, so they work
    // without a display.
    if (const auto exitCode = CommandLineOptions::parse(argc, argv).answerWithoutRunning())
        return *exitCode;

    auto *app = new Application(argc, argv);
    // Stays 1, a failure, if status() matches none of the cases.
    int exitCode = 1;
    switch (app->status()) {
    case Application::StartingUp:
    case Application::Initialized:
        for (const char *bundle : {"ostrevo", "backgrounds", "documents", "quarnlauncher", "rv_dark", "rv_light", "rv_blue", "rv_colored",
                                   "breeze_dark", "breeze_light", "OSX", "iOS", "flat", "flat_white", "shaders"})
            Application::registerResourceBundle(bundle);
        exitCode = app->exec();
        break;
    case Application::Failed:
        exitCode = 1;
        break;
    case Application::Succeeded:
        exitCode = 0;
        break;
    }
    delete app;
    return exitCode;
}
