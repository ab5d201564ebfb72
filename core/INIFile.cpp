#include "INIFile.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QTextStream>

#include "AbandonedLock.h"
#include "GlobalSettingKeys.h"
#include "InstanceFileKeys.h"
#include "Json.h"
#include "PSaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString versionKey = QStringLiteral("ConfigVersion");
const QString currentVersion = QStringLiteral("1.3");

bool isQuotedList(const QString &text)
{
    return !text.isEmpty() &&
           (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('=')) || text.contains(QLatin1Char(','))) &&
           text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
}

// Whether a text value already is the JSON form the conversion would produce; such values are
// kept, so no entry is emptied by converting its text as if it were a list or map.
bool isJsonText(const QVariant &value, bool wantArray)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    return error.error == QJsonParseError::NoError && (wantArray ? document.isArray() : document.isObject());
}

// The first line QSettings cannot read: a section header that is never closed. 0 when none.
int firstMalformedLine(const QByteArray &data)
{
    int number = 0;
    for (const QByteArray &line : data.split('\n')) {
        ++number;
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && !trimmed.contains(']'))
            return number;
    }
    return 0;
}

bool isPlainKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Characters QSettings reads as themselves in a value: printable ASCII without its quotes,
// escapes, list and comment marks, percent and variant prefixes.
bool isPlainValueChar(char c)
{
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != ',' && c != ';' && c != '#' && c != '%' && c != '@';
}

// A file of the current version in the plainest form QSettings writes (its one section, keys of
// letters, digits, "_" and ".", values of plain characters between no surrounding spaces) is
// read here: for such a file QSettings yields these very strings, after much more work. Any
// other file, or line, is left to QSettings, which then reads it as it always did.
bool readPlainCurrentFile(const QByteArray &data, QMap<QString, QVariant> &out)
{
    QMap<QString, QVariant> read;
    bool inGeneral = false;
    qsizetype at = 0;
    while (at < data.size()) {
        qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            end = data.size();
        const QByteArrayView line(data.constData() + at, end - at);
        at = end + 1;
        if (line.isEmpty())
            continue;
        if (line == "[General]") {
            if (inGeneral || !read.isEmpty())
                return false;
            inGeneral = true;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inGeneral || equals <= 0 || equals == line.size() - 1)
            return false;
        const QByteArrayView key = line.first(equals);
        const QByteArrayView value = line.sliced(equals + 1);
        if (!std::all_of(key.begin(), key.end(), isPlainKeyChar) || !std::all_of(value.begin(), value.end(), isPlainValueChar) ||
            value.front() == ' ' || value.back() == ' ')
            return false;
        const QString name = QString::fromLatin1(key);
        if (read.contains(name))
            return false;
        read.insert(name, QString::fromLatin1(value));
    }
    const auto version = read.constFind(versionKey);
    if (version == read.cend() || version->toString() != currentVersion)
        return false;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        out.insert(it.key(), it.value());
    return true;
}

}  // namespace

QString unescape(QString orig)
{
    QString out;
    out.reserve(orig.size());
    bool escaped = false;
    for (const QChar c : orig) {
        if (escaped) {
            if (c == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else if (c == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else
                out += c;
            escaped = false;
        } else if (c == QLatin1Char('\\')) {
            escaped = true;
        } else {
            out += c;
        }
    }
    return out;
}

QString unquote(QString str)
{
    if (isQuotedList(str))
        return str.mid(1, str.size() - 2);
    return str;
}

bool parseOldFileFormat(QIODevice &device, QMap<QString, QVariant> &map)
{
    QTextStream in(device.readAll());
    in.setEncoding(QStringConverter::Utf8);
    const QStringList lines = in.readAll().split(QLatin1Char('\n'));
    for (QString line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('#') && (i == 0 || line.at(i - 1) != QLatin1Char('\\'))) {
                line = line.left(i).trimmed();
                break;
            }
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals == -1)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        map[key] = unquote(unescape(value));
    }
    return true;
}

QVariant migrateQByteArrayToBase64(const QString &key, const QVariant &value)
{
    namespace Global = GlobalSettingKeys;
    static const QSet<QString> windowKeys = {
        Global::MainWindowState.id(),     Global::MainWindowGeometry.id(),
        Global::ConsoleWindowState.id(),  Global::ConsoleWindowGeometry.id(),
        Global::PagedGeometry.id(),       Global::NewInstanceGeometry.id(),
        Global::ModDownloadGeometry.id(), Global::RPDownloadGeometry.id(),
        Global::TPDownloadGeometry.id(),  Global::ShaderDownloadGeometry.id(),
    };
    if (Global::WideBarVisibility.matches(key) || Global::PageColumns.matches(key))
        return QString::fromLatin1(value.toByteArray().toBase64());
    if (windowKeys.contains(key))
        return QString::fromUtf8(value.toByteArray());
    if (key == InstanceFileKeys::linkedInstances.id())
        return isJsonText(value, true) ? value : QVariant(Json::fromStringList(value.toStringList()));
    if (key == Global::Env.id())
        return isJsonText(value, false) ? value : QVariant(Json::fromMap(value.toMap()));
    return value;
}

bool INIFile::saveFile(QString fileName)
{
    if (!contains(versionKey))
        insert(versionKey, currentVersion);

    // Leftovers of interrupted saves go, and none of this file runs beside this one.
    const PSaveFile::InProgress saving(fileName);

    // Owner-only from the first byte: the file may hold secrets. QSettings writes through a
    // save file that keeps the permissions of the file it replaces, and gives a new file the
    // default ones. A first save therefore writes a private companion and renames it into
    // place, so that a kill never leaves an empty file that would load as valid, and empty.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const bool first = !QFile::exists(fileName);
    QTemporaryFile companion(fileName + QStringLiteral(".first-XXXXXX"));
    QString written = fileName;
    if (first) {
        if (!companion.open()) {
            qCritical() << "An access error occurred while saving INI file" << fileName << "(is the file read-only?)";
            return false;
        }
        companion.close();
        written = companion.fileName();
    } else {
        QFile::setPermissions(fileName, ownerOnly);
        // QSettings waits for the lock until it is 30 s old, also for one its owner's death left.
        AbandonedLock::remove(fileName + QStringLiteral(".lock"));
    }

    QSettings::Status status;
    {
        QSettings settings(written, QSettings::IniFormat);
        settings.setFallbacksEnabled(false);
        settings.clear();
        for (auto it = cbegin(); it != cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        status = settings.status();
    }
    QFile::setPermissions(written, ownerOnly);

    switch (status) {
    case QSettings::AccessError:
        qCritical() << "An access error occurred while saving INI file" << fileName << "(is the file read-only?)";
        return false;
    case QSettings::FormatError:
        qCritical() << "A format error occurred while saving INI file" << fileName << "(this shouldn't be possible!)";
        return false;
    case QSettings::NoError:
        break;
    }
    if (first && std::rename(QFile::encodeName(written).constData(), QFile::encodeName(fileName).constData()) != 0) {
        qCritical() << "Could not move the new INI file into place as" << fileName << ":" << std::strerror(errno);
        return false;
    }
    return true;
}

bool INIFile::loadFile(QString fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCritical() << "An access error occurred while loading INI file" << fileName << ":" << file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCritical() << "An access error occurred while loading INI file" << fileName << ":" << file.errorString();
        return false;
    }
    return loadData(data, fileName);
}

bool INIFile::loadFile(QByteArray data)
{
    return loadData(data, QStringLiteral("(in memory)"));
}

bool INIFile::loadData(const QByteArray &data, const QString &fileName)
{
    // Read here first, and only read: a file QSettings would write back differently, or
    // migrate, goes the long way below.
    if (data.size() < 64 * 1024 && readPlainCurrentFile(data, *this))
        return true;

    // QSettings keeps what it parsed of a path for the whole process, and answers a later
    // reading of an unchanged file from that without its error: a file refused once would pass
    // the next time. It therefore reads a private copy under a name of its own each time.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(data) != data.size() || !copy.flush()) {
        qCritical() << "Could not read INI file" << fileName << "through a copy:" << copy.errorString();
        return false;
    }
    copy.close();
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    settings.setFallbacksEnabled(false);
    switch (settings.status()) {
    case QSettings::FormatError:
        qCritical() << "A format error occurred while loading INI file" << fileName << "(is the file malformed or corrupted?)";
        if (const int line = firstMalformedLine(data))
            qCritical() << "Malformed line" << line << "in" << fileName;
        return false;
    case QSettings::AccessError:
        qCritical() << "An access error occurred while loading INI file" << fileName;
        return false;
    case QSettings::NoError:
        break;
    }

    const QVariant version = settings.value(versionKey);
    if (!version.isValid()) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QMap<QString, QVariant> old;
        parseOldFileFormat(buffer, old);
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            insert(it.key(), migrateQByteArrayToBase64(it.key(), it.value()));
        insert(versionKey, currentVersion);
        return true;
    }

    const QString versionText = version.toString();
    const QStringList keys = settings.allKeys();
    if (versionText == QLatin1String("1.1")) {
        for (const QString &key : keys) {
            const QVariant migrated = migrateQByteArrayToBase64(key, settings.value(key));
            const QString text = migrated.toString();
            insert(key, isQuotedList(text) ? QVariant(unquote(text)) : migrated);
        }
        insert(versionKey, currentVersion);
    } else if (versionText == QLatin1String("1.2")) {
        for (const QString &key : keys)
            insert(key, migrateQByteArrayToBase64(key, settings.value(key)));
        insert(versionKey, currentVersion);
    } else {
        for (const QString &key : keys)
            insert(key, settings.value(key));
    }
    return true;
}

QVariant INIFile::get(QString key, QVariant def) const
{
    return contains(key) ? value(key) : def;
}

void INIFile::set(QString key, QVariant val)
{
    insert(key, val);
}
