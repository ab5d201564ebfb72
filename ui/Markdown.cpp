#include "Markdown.h"

#include <QUrl>

#include <cmark.h>

#include "net/SecureAddress.h"

namespace {

bool isWebAddress(const char *url)
{
    return url && SecureAddress::isWebLink(QString::fromUtf8(url));
}

// Replaces a link by its own children, so that its text stays and the address goes.
void unwrapLink(cmark_node *link)
{
    while (cmark_node *child = cmark_node_first_child(link))
        cmark_node_insert_before(link, child);
    cmark_node_free(link);
}

void dropUnsafeLinks(cmark_node *document)
{
    QList<cmark_node *> links;
    QList<cmark_node *> images;
    cmark_iter *iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        if (event != CMARK_EVENT_ENTER)
            continue;
        cmark_node *node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        if ((type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) && !isWebAddress(cmark_node_get_url(node)))
            (type == CMARK_NODE_LINK ? links : images) << node;
    }
    cmark_iter_free(iter);
    // Changing the tree during the walk would confuse the iterator, so the changes come after.
    // Inner links go first: a link inside an image description is freed before its parent.
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        unwrapLink(*it);
    for (auto it = images.rbegin(); it != images.rend(); ++it)
        unwrapLink(*it);
}

}  // namespace

QString markdownToHTML(const QString &markdown)
{
    const QByteArray source = markdown.toUtf8();
    // Safe mode (no CMARK_OPT_UNSAFE): raw HTML blocks and inline tags become comments.
    const int options = CMARK_OPT_NOBREAKS;
    cmark_node *document = cmark_parse_document(source.constData(), static_cast<size_t>(source.size()), options);
    if (!document)
        return {};
    dropUnsafeLinks(document);
    char *html = cmark_render_html(document, options);
    cmark_node_free(document);
    const QString result = QString::fromUtf8(html);
    free(html);
    return result;
}
