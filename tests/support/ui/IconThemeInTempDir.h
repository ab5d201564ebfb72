#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

// An icon theme in a folder of the test, made the current theme for as long as it lives. Its
// index lists `directories`; folders of the same theme name in `laterSearchPaths` are searched
// after it, so a test can lay an index over a theme's pictures (the built-in resources).
class IconThemeInTempDir {
public:
    IconThemeInTempDir(const QString &name, const QStringList &directories, const QStringList &laterSearchPaths = {})
        : m_name(name), m_oldPaths(QIcon::themeSearchPaths()), m_oldName(QIcon::themeName())
    {
        QDir(m_dir.path()).mkpath(name);
        QByteArray index = "[Icon Theme]\nName=" + name.toUtf8() + "\nDirectories=" + directories.join(u',').toUtf8() + "\n";
        for (const QString &directory : directories) {
            const QString size = directory.section(u'x', 0, 0);
            index += "\n[" + directory.toUtf8() + "]\nSize=" + size.toUtf8() + "\nType=Fixed\n";
            QDir(m_dir.filePath(name)).mkpath(directory);
        }
        QFile file(m_dir.filePath(name + QStringLiteral("/index.theme")));
        if (file.open(QIODevice::WriteOnly))
            file.write(index);
        file.close();
        QIcon::setThemeSearchPaths(QStringList{m_dir.path()} + laterSearchPaths);
        QIcon::setThemeName(name);
    }
    ~IconThemeInTempDir()
    {
        QIcon::setThemeSearchPaths(m_oldPaths);
        QIcon::setThemeName(m_oldName);
    }
    IconThemeInTempDir(const IconThemeInTempDir &) = delete;
    IconThemeInTempDir &operator=(const IconThemeInTempDir &) = delete;

    // The folder the theme's own folder is in.
    QString path() const { return m_dir.path(); }

    // A solid picture named `icon` in one of the theme's directories (for example "16x16/apps").
    bool addIcon(const QString &directory, const QString &icon, const QColor &colour) const
    {
        const int size = directory.section(u'x', 0, 0).toInt();
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        return image.save(m_dir.filePath(m_name + u'/' + directory + u'/' + icon + QStringLiteral(".png")));
    }

private:
    QTemporaryDir m_dir;
    QString m_name;
    QStringList m_oldPaths;
    QString m_oldName;
};
