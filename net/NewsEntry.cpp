#include "NewsEntry.h"

#include <QDomElement>

namespace {

// The text of the entry's first child element with this tag; what nests deeper (an author's
// title, an entry inside the content) belongs to something else.
QString childValue(const QDomElement &element, const QString &childName, const QString &defaultVal)
{
    const QDomElement child = element.firstChildElement(childName);
    if (child.isNull())
        return defaultVal;
    return child.text();
}

}  // namespace

NewsEntry::NewsEntry(QObject *parent) : QObject(parent), title(tr("Untitled")), content(tr("No content.")) {}

NewsEntry::NewsEntry(const QString &title, const QString &content, const QString &link, QObject *parent)
    : QObject(parent), title(title), content(content), link(link)
{}

bool NewsEntry::fromXmlElement(const QDomElement &element, NewsEntry *entry, QString *)
{
    entry->title = childValue(element, QStringLiteral("title"), tr("Untitled"));
    entry->content = childValue(element, QStringLiteral("content"), tr("No content."));
    entry->link = childValue(element, QStringLiteral("id"), QString());
    return true;
}
