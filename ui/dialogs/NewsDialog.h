#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include "net/NewsEntry.h"

class ProjectDescriptionPage;
class QLabel;
class QListWidget;
class QPushButton;
class QUrl;

// The launcher's news: article titles on the left, the chosen article on the right with its
// title linked to its web page. The list can be hidden to leave only the article.
class NewsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsDialog)
public:
    // Shows the first entry; an empty list gives an empty list and article.
    explicit NewsDialog(const QList<NewsEntryPtr> &entries, QWidget *parent = nullptr);
    ~NewsDialog() override;

public slots:
    void selectedArticleChanged(const QString &title);
    void toggleArticleList();

private:
    void showArticle(const QString &title);
    void openLink(const QUrl &url);

    QListWidget *m_articleList = nullptr;
    QLabel *m_titleLabel = nullptr;
    ProjectDescriptionPage *m_content = nullptr;
    QPushButton *m_toggleButton = nullptr;
    QPushButton *m_closeButton = nullptr;

    QHash<QString, NewsEntryPtr> m_entries;
    bool m_articleListHidden = false;
};
