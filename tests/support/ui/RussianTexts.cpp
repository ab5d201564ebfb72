#include "RussianTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QWidget>
#include <QXmlStreamReader>

#include "core/Config.h"
#include "ui/translations/POTranslator.h"

namespace RussianTexts {

namespace {

const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
const QRegularExpression placeholder(QStringLiteral("%L?(\\d+|n)"));

// What ru.ts keeps as it is: single words (product names, formats, key names) that may stand
// anywhere, and whole texts (with their placeholders) that stand alone.
struct KeptTexts {
    QSet<QString> words;
    QList<QRegularExpression> wholeTexts;
    // The English texts the program writes, as a player sees them: one of them on the screen is
    // a text whose translation did not apply, even a single word.
    QSet<QString> sources;
};

QString withoutAccelerators(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

void keep(KeptTexts &kept, const QString &translation)
{
    if (translation.isEmpty() || translation.contains(cyrillic))
        return;
    const QString text = withoutAccelerators(translation).trimmed();
    if (!text.contains(u' ') && !text.contains(placeholder))
        kept.words.insert(QString(text).remove(QRegularExpression(QStringLiteral("^\\W+|\\W+$"))));
    // Escaped piece by piece: escaping the whole text first would turn "%1" into "\\%1", and the
    // placeholder's stand-in into a literal dot.
    QStringList pieces = text.split(placeholder);
    // A text that is nothing but placeholders ("%1 %2") would stand for every text there is.
    if (pieces.join(QString()).trimmed().isEmpty())
        return;
    for (QString &piece : pieces)
        piece = QRegularExpression::escape(piece);
    const QString pattern = pieces.join(QStringLiteral(".+"));
    kept.wholeTexts.append(QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")));
}

const KeptTexts &keptTexts()
{
    static const KeptTexts kept = [] {
        KeptTexts result;
        // Qt's own Russian keeps this button as it is.
        result.words.insert(QStringLiteral("OK"));
        QFile file(QStringLiteral(TH_SOURCE_DIR "/resources/varno/i18n/ru.ts"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("ru.ts cannot be read");
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("source")) {
                result.sources.insert(withoutAccelerators(xml.readElementText()).trimmed());
            } else if (xml.name() == QLatin1String("numerusform")) {
                keep(result, xml.readElementText());
            } else if (xml.name() == QLatin1String("translation")
                       && xml.attributes().value(QLatin1String("type")) != QLatin1String("unfinished")) {
                keep(result, xml.readElementText(QXmlStreamReader::IncludeChildElements));
            }
        }
        return result;
    }();
    return kept;
}

QStringList &names()
{
    // The program's own names: its window titles carry them. Beside them the page names that
    // stay as they are in every language.
    static QStringList list{BuildConfig.productDisplayName, BuildConfig.applicationName, QStringLiteral("FTB Legacy"),
                            QStringLiteral("ATLauncher"), QStringLiteral("Technic")};
    return list;
}

// The text as it reads on the screen; only controls turn "&x" into an underlined x.
QString plain(const QString &text, bool accelerators)
{
    QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return (accelerators ? withoutAccelerators(shown) : shown).trimmed();
}

bool readsAsRussian(const QString &text)
{
    if (text.isEmpty() || text.contains(cyrillic))
        return true;
    const KeptTexts &kept = keptTexts();
    for (const QRegularExpression &whole : kept.wholeTexts) {
        if (whole.match(text).hasMatch())
            return true;
    }
    if (kept.words.contains(text))
        return true;
    if (kept.sources.contains(text))
        return false;
    QString rest = text;
    // Addresses and paths are data, not words of the interface.
    rest.remove(QRegularExpression(QStringLiteral("\\b[a-z][a-z0-9+.-]*://\\S+")));
    rest.remove(QRegularExpression(QStringLiteral("\\S*[/\\\\]\\S*")));
    // So are file names and version numbers: a dot between two letters or digits.
    rest.remove(QRegularExpression(QStringLiteral("\\S*\\w\\.\\w\\S*")));
    for (const QString &name : names())
        rest.replace(name, QStringLiteral(" "));
    // A word of its own that the program never writes is a name: a mod, a pack, a file, a player.
    // Words the program keeps as they are (product names, formats) may stand in any text.
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z][A-Za-z0-9_']+"));
    QStringList words;
    for (auto it = word.globalMatch(rest); it.hasNext();)
        words << it.next().captured();
    if (words.size() < 2)
        return true;
    return std::all_of(words.cbegin(), words.cend(), [&](const QString &w) { return kept.words.contains(w); });
}

void check(QStringList &found, const QString &what, const QString &text, bool accelerators = false)
{
    const QString shown = plain(text, accelerators);
    // A Russian first line does not make an English second one Russian (a box that adds the
    // system's reason below its own sentence): each line is read by itself, once the names
    // (some of several lines) are taken out.
    QString named = shown;
    for (const QString &name : names())
        named.replace(name, QStringLiteral(" "));
    const QStringList lines = named.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!readsAsRussian(shown) || std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) { return !readsAsRussian(line.trimmed()); }))
        found << what + QStringLiteral(": ") + shown;
}

QString nameOf(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className())
           + (widget->objectName().isEmpty() ? QString() : QStringLiteral(" ") + widget->objectName());
}

}  // namespace

bool russianInstalled()
{
    return QCoreApplication::translate("TranslationsModel", "Language").contains(cyrillic);
}

void allowNames(const QStringList &more)
{
    for (const QString &name : more) {
        if (!name.isEmpty() && !names().contains(name))
            names() << name;
    }
    // The longest first, so that a name inside another one does not leave the rest of it behind.
    std::sort(names().begin(), names().end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

QStringList untranslated(QWidget *root)
{
    QStringList found;
    if (!root)
        return found;
    if (root->isWindow())
        check(found, QStringLiteral("window title"), root->windowTitle());
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget != root && !widget->isVisibleTo(root))
            continue;
        const QString name = nameOf(widget);
        check(found, name + QStringLiteral(" tool tip"), widget->toolTip());
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            check(found, name, label->text(), true);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            check(found, name, button->text(), true);
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            check(found, name, group->title(), true);
        } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                check(found, name + QStringLiteral(" tab"), tabs->tabText(i), true);
                check(found, name + QStringLiteral(" tab tool tip"), tabs->tabToolTip(i));
            }
        } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            if (!header->model())
                continue;
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                    check(found, name + QStringLiteral(" section"), header->model()->headerData(section, header->orientation(), role).toString());
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            check(found, name + QStringLiteral(" placeholder"), edit->placeholderText());
        } else if (auto *menus = qobject_cast<QMenuBar *>(widget)) {
            for (const QAction *action : menus->actions())
                check(found, name + QStringLiteral(" menu"), action->text(), true);
        } else if (widget->inherits("PageView")) {
            // The page names of a page dialog; the rows of other lists are the player's things.
            const QAbstractItemModel *pages = static_cast<QListView *>(widget)->model();
            for (int row = 0; pages && row < pages->rowCount(); ++row)
                check(found, name + QStringLiteral(" page"), pages->index(row, 0).data().toString());
        }
    }
    found.removeDuplicates();
    return found;
}

void installRussian()
{
    // Owned by the application for the rest of the run, like the program's own.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
        QCoreApplication::installTranslator(new POTranslator(QStringLiteral(":/varno/i18n/qt-ru.po"), QCoreApplication::instance()));
    }
    auto *own = new QTranslator(QCoreApplication::instance());
    if (!own->load(QStringLiteral(":/varno/i18n/ru.qm")) || !QCoreApplication::installTranslator(own))
        qFatal("The program's Russian translation cannot be installed");
    // The program's language choice sets the locale too (dates, numbers, sizes); a Russian
    // window drawn with the C locale would show English month names no player sees.
    QLocale::setDefault(QLocale(QStringLiteral("ru")));
}

}  // namespace RussianTexts
