#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QDomElement;

// One entry of the news feed.
class NewsEntry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsEntry)
public:
    explicit NewsEntry(QObject *parent = nullptr);
    NewsEntry(const QString &title, const QString &content, const QString &link, QObject *parent = nullptr);

    // Fills the entry from an Atom "entry" element's own children; missing parts keep their
    // defaults.
    static bool fromXmlElement(const QDomElement &element, NewsEntry *entry, QString *errorMsg = nullptr);

    QString title;
    QString content;
    QString link;
};

using NewsEntryPtr = std::shared_ptr<NewsEntry>;
