/*
 * Checks the extra JVM arguments a user typed in before they are used for a launch.
 * jvmArgsProblem() only classifies the text and shows nothing, so it can be used without a window;
 * checkJVMArgs() turns its answer into a warning box and a yes or no.
 */
#include "JavaCommon.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <memory>

#include "ui/dialogs/CustomMessageBox.h"

namespace JavaCommon {

namespace {

// The functions here belong to no QObject class, so the translation context is named by hand.
QString tr(const char *text)
{
    return QCoreApplication::translate("JavaCommon", text);
}

}  // namespace

JvmArgsProblem jvmArgsProblem(const QString &jvmargs)
{
    // The pattern is not anchored, so it matches anywhere in the text: "-server -Xmx2G" counts as
    // a memory option.
    static const QRegularExpression memoryOption(QStringLiteral("-Xm[sx]"));
    static const QRegularExpression versionOption(QStringLiteral("-version:.*"));
    // "-XX:MaxHeapSize=" is the real option; the hyphenated spelling is kept for old settings.
    if (jvmargs.contains(QLatin1String("-XX:PermSize=")) || jvmargs.contains(memoryOption) || jvmargs.contains(QLatin1String("-XX:MaxHeapSize="))
        || jvmargs.contains(QLatin1String("-XX-MaxHeapSize")) || jvmargs.contains(QLatin1String("-XX:InitialHeapSize")))
        return JvmArgsProblem::MemoryOption;
    // Comes second, so arguments with both problems are reported as a memory option first.
    if (jvmargs.contains(versionOption))
        return JvmArgsProblem::VersionOption;
    return JvmArgsProblem::None;
}

bool checkJVMArgs(const QString &jvmargs, QWidget *parent)
{
    QString text;
    switch (jvmArgsProblem(jvmargs)) {
    case JvmArgsProblem::None:
        return true;
    case JvmArgsProblem::MemoryOption:
        text = tr("You tried to manually set a JVM memory option (using \"-XX:PermSize\", \"-XX:MaxHeapSize\", \"-XX:InitialHeapSize\", "
                  "\"-Xmx\" or \"-Xms\").\nThere are dedicated boxes for these in the settings (Java tab, in the Memory group at the top).\n"
                  "This message will be displayed until you remove them from the JVM arguments.");
        break;
    case JvmArgsProblem::VersionOption:
        text = tr("You tried to pass required Java version argument to the JVM (using \"-version:xxx\"). This is not safe and will not be "
                  "allowed.\nThis message will be displayed until you remove this from the JVM arguments.");
        break;
    }
    std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(parent, tr("JVM arguments warning"), text, QMessageBox::Warning));
    // Blocks until the box is closed, so the caller gets its answer after the user has seen the
    // warning.
    box->exec();
    return false;
}

}  // namespace JavaCommon
