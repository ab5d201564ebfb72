#pragma once

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "support/TrashInTempDir.h"
#include "ui/icons/IconList.h"

// The instance icon library as the launcher builds it: the built-in pictures of the program's
// resources, drawn by its own icon theme, and an icons folder of the test with a few pictures
// of its own. The desktop trash is the test's too.
class IconLibraryFixture {
public:
    IconLibraryFixture() : m_oldPaths(QIcon::themeSearchPaths()), m_oldTheme(QIcon::themeName())
    {
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
        QIcon::setThemeName(QStringLiteral("ostrevo"));
        QDir().mkpath(iconsDir());
        icons = std::make_unique<IconList>(QStringList{QStringLiteral(":/icons/ostrevo/32x32/instances/"),
                                                       QStringLiteral(":/icons/ostrevo/50x50/instances/"),
                                                       QStringLiteral(":/icons/ostrevo/128x128/instances/"),
                                                       QStringLiteral(":/icons/ostrevo/scalable/instances/")},
                                           iconsDir());
        new QAbstractItemModelTester(icons.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, icons.get());
    }
    ~IconLibraryFixture()
    {
        icons.reset();
        QIcon::setThemeSearchPaths(m_oldPaths);
        QIcon::setThemeName(m_oldTheme);
    }
    IconLibraryFixture(const IconLibraryFixture &) = delete;
    IconLibraryFixture &operator=(const IconLibraryFixture &) = delete;

    QString iconsDir() const { return m_dir.filePath(QStringLiteral("icons")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A picture file of one colour; false when it could not be written.
    static bool writePicture(const QString &path, const QColor &colour)
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(colour);
        return image.save(path, "PNG");
    }

    // Puts a picture into the icons folder and waits until the library shows its key.
    bool addIcon(const QString &fileName, const QColor &colour)
    {
        if (!writePicture(QDir(iconsDir()).filePath(fileName), colour))
            return false;
        const QString key = fileName.section(u'/', -1).section(u'.', 0, -2);
        return QTest::qWaitFor([&] { return icons->getIconIndex(key) >= 0; }, 10000);
    }

    TrashInTempDir trash;
    std::unique_ptr<IconList> icons;

private:
    QTemporaryDir m_dir;
    QStringList m_oldPaths;
    QString m_oldTheme;
};

// Runs `inside` once `dialog` shows and then runs it modally with `exec`; a dialog that `inside`
// left open (a failed check) is closed with -1.
inline int whileModal(QDialog &dialog, const std::function<void()> &inside, const std::function<int()> &exec)
{
    QPointer<QDialog> shown(&dialog);
    QTimer::singleShot(0, &dialog, [shown, inside] {
        if (shown && !QTest::qWaitForWindowExposed(shown.data()))
            qWarning("the dialog was never shown");
        inside();
        if (shown && shown->isVisible())
            shown->done(-1);
    });
    return exec();
}

// The row of a view whose `role` holds `value`, or an invalid index.
inline QModelIndex rowWith(QAbstractItemView *view, int role, const QString &value)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(role).toString() == value)
            return index;
    }
    return {};
}

// Clicks (or double-clicks) the row of a view whose `role` holds `value`; false without one.
inline bool clickRow(QAbstractItemView *view, int role, const QString &value, bool twice = false)
{
    const QModelIndex index = rowWith(view, role, value);
    if (!index.isValid())
        return false;
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    return true;
}
