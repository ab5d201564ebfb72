#include "NewsEntry.h"

#include <QDomElement>
#include <QDomNodeList>

namespace {

// The text of the first element with this tag anywhere below the entry.
QString childValue(const QDomElement &element, const QString &childName, const QString &defaultVal)
{
    const QDomNodeList nodes = element.elementsByTagName(childName);
    if (nodes.isEmpty())
        return defaultVal;
    return nodes.at(0).toElement().text();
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
