/*
 * Screens the user's extra JVM arguments and words the outcomes of a Java test. The argument check
 * first classifies the text without any window, then a second function turns the class into a
 * warning that waits for the user. The outcome boxes differ: they are shown without waiting and
 * delete themselves when closed. Text printed by the tested runtime passes through one escaping
 * helper before it joins a message.
 */
#include "JavaCommon.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <memory>

#include "ui/messagebox/CustomMessageBox.h"

namespace JavaCommon {

namespace {

// The texts of these functions, under the name lupdate files them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(JavaCommon)
};

// What the runtime printed goes into rich text: it must show as text, never as markup or a link.
QString asHtml(const QString &text)
{
    // Escaping has to come first, or the inserted line breaks would be escaped too: "a<b", a
    // newline and "c" become "a&lt;b<br />c".
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br />"));
}

void showResultBox(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    // The caller returns while the box is still open, so nobody is left to delete it; the
    // attribute makes it delete itself on closing.
    QMessageBox *box = CustomMessageBox::selectable(parent, title, text, icon, QMessageBox::Ok, QMessageBox::NoButton);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

}  // namespace

JvmArgsProblem jvmArgsProblem(const QString &jvmargs)
{
    // Matches anywhere in the text, so both "-Xms512m" and "-Xmx2G" count, whatever stands before
    // them.
    static const QRegularExpression memoryOption(QStringLiteral("-Xm[sx]"));
    static const QRegularExpression versionOption(QStringLiteral("-version:.*"));
    // "-XX:MaxHeapSize=" is the real option; the hyphenated spelling is kept for old settings.
    if (jvmargs.contains(QLatin1String("-XX:PermSize=")) || jvmargs.contains(memoryOption) || jvmargs.contains(QLatin1String("-XX:MaxHeapSize="))
        || jvmargs.contains(QLatin1String("-XX-MaxHeapSize")) || jvmargs.contains(QLatin1String("-XX:InitialHeapSize")))
        return JvmArgsProblem::MemoryOption;
    // Tested last: "-Xmx2G -version:1.8" is reported as a memory option, and the version shows up
    // once that is removed. A plain "-version" without the colon passes.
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
        text = Texts::tr("You tried to manually set a JVM memory option (using \"-XX:PermSize\", \"-XX:MaxHeapSize\", \"-XX:InitialHeapSize\", "
                  "\"-Xmx\" or \"-Xms\").\nThere are dedicated boxes for these in the settings (Java tab, in the Memory group at the top).\n"
                  "This message will be displayed until you remove them from the JVM arguments.");
        break;
    case JvmArgsProblem::VersionOption:
        text = Texts::tr("You tried to pass required Java version argument to the JVM (using \"-version:xxx\"). This is not safe and will not be "
                  "allowed.\nThis message will be displayed until you remove this from the JVM arguments.");
        break;
    }
    // exec() waits for the answer, so this box can be owned here and goes at the end of the
    // function.
    std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(parent, Texts::tr("JVM arguments warning"), text, QMessageBox::Warning));
    box->exec();
    return false;
}

void javaWasOk(QWidget *parent, const JavaChecker::Result &result)
{
    // All three values go into one arg() call, which fills the places in a single pass; a "%2"
    // inside the reported text is therefore not taken for a place.
    QString text = Texts::tr("Java test succeeded!<br />Platform reported: %1<br />Java version reported: %2<br />Java vendor reported: %3<br />")
                       .arg(asHtml(result.realArchitecture), asHtml(result.javaVersion.toString()), asHtml(result.javaVendor));
    // A runtime can pass the test and still have written to its error output, which is then added
    // as warnings.
    if (!result.standardError.isEmpty())
        text += Texts::tr("<br />Warnings:<br /><font color=\"orange\">%1</font>").arg(asHtml(result.standardError));
    showResultBox(parent, Texts::tr("Java test success"), text, QMessageBox::Information);
}

void javaArgsWereBad(QWidget *parent, const JavaChecker::Result &result)
{
    const QString text = Texts::tr("The specified Java binary didn't work with the arguments you provided:<br />")
                         + QStringLiteral("<font color=\"red\">%1</font>").arg(asHtml(result.standardError));
    showResultBox(parent, Texts::tr("Java test failure"), text, QMessageBox::Warning);
}

void javaBinaryWasBad(QWidget *parent, const JavaChecker::Result &)
{
    showResultBox(parent, Texts::tr("Java test failure"),
                  Texts::tr("The specified Java binary didn't work.<br />You should press 'Detect', or set the path to the Java executable.<br />"),
                  QMessageBox::Warning);
}

void javaCheckNotFound(QWidget *parent)
{
    showResultBox(parent, Texts::tr("Java test failure"), Texts::tr("Java checker library could not be found. Please check your installation."),
                  QMessageBox::Warning);
}

}  // namespace JavaCommon
