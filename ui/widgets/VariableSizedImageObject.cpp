/*
 * Sizes and paints the images of a rich-text document, and loads them on demand. The first paint
 * of a placeholder starts a download; its result is written into the placeholder's format, so
 * later layouts and paints find the image there. The set of addresses in m_fetching ties the steps
 * together: it keeps repeated paints from starting the same load twice, and a result counts only
 * while its address is still in it.
 */
#include "VariableSizedImageObject.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QDebug>
#include <QPainter>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "core/ApplicationServices.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"
#include "net/SecureAddress.h"

namespace {

// A size the document asks for, 0 when it asks for none.
int requested(const QTextFormat &format, int property)
{
    bool ok = false;
    // A missing property is an invalid QVariant, which leaves ok false. Fractions are cut off:
    // 120.7 gives 120.
    const double value = format.property(property).toDouble(&ok);
    return ok ? int(value) : 0;
}

}  // namespace

VariableSizedImageObject::VariableSizedImageObject(QObject *parent) : QObject(parent) {}

VariableSizedImageObject::~VariableSizedImageObject()
{
    // Downloads die with the page: nothing is left to use their results.
    for (NetJob *job : findChildren<NetJob *>(Qt::FindDirectChildrenOnly)) {
        // Disconnected first: an abort that reports at once would otherwise run the handlers from
        // loadImage() on an object that is being destroyed.
        job->disconnect(this);
        if (job->isRunning())
            job->abort();
    }
}

QSizeF VariableSizedImageObject::intrinsicSize(QTextDocument *doc, int, const QTextFormat &format)
{
    const QImage image = format.property(ImageProperty).value<QImage>();
    const int w = image.width();
    const int h = image.height();
    // An image that is not loaded yet, or that failed, is null and takes up no room.
    if (w < 1 || h < 1)
        return QSizeF(w, h);

    // One asked side sets the other by the image's proportions; both together are taken as they
    // are, even if that distorts it. For an 800x400 image and an asked width of 300, the height is
    // 400 * 300 / 800 = 150. The product comes first because these are integers: 300 / 800 alone
    // would be 0.
    const int askedWidth = requested(format, QTextFormat::ImageWidth);
    const int askedHeight = requested(format, QTextFormat::ImageHeight);
    int width = w;
    int height = h;
    if (askedWidth != 0 && askedHeight != 0) {
        width = askedWidth;
        height = askedHeight;
    } else if (askedWidth != 0) {
        width = askedWidth;
        height = h * askedWidth / w;
    } else if (askedHeight != 0) {
        width = w * askedHeight / h;
        height = askedHeight;
    }

    // A document without a text width (no wrapping yet) has no width to fit into.
    const double available = doc->textWidth() - 2 * doc->documentMargin();
    // Images are only ever shrunk here, both sides by one factor: 400x200 with 300 available is
    // scaled by 0.75 to 300x150.
    if (available > 0 && available < width) {
        const double scale = available / width;
        width = int(std::round(width * scale));
        height = int(std::round(height * scale));
    }
    return QSizeF(width, height);
}

void VariableSizedImageObject::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                                          const QTextFormat &format)
{
    // Tests that the property exists, not that the image is usable: a failed load leaves an empty
    // image here, and returning keeps each repaint from trying the download again.
    if (format.hasProperty(ImageProperty)) {
        const QImage image = format.property(ImageProperty).value<QImage>();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(rect, image, QRectF(0, 0, image.width(), image.height()));
        return;
    }

    const QString source = format.property(QTextFormat::ImageName).toString();
    const QUrl url(source);
    if (url.isEmpty() || m_fetching.contains(url))
        return;
    // Descriptions come from outside: never read a local file or another scheme for them.
    if (!SecureAddress::isWebLink(source))
        return;

    // Shared by the success and failure handlers, which run long after this paint. A width or
    // height left at 0 means the document asked for none.
    auto meta = std::make_shared<ImageMetadata>();
    meta->position = posInDocument;
    meta->url = url;
    if (format.hasProperty(QTextFormat::ImageWidth))
        meta->width = requested(format, QTextFormat::ImageWidth);
    if (format.hasProperty(QTextFormat::ImageHeight))
        meta->height = requested(format, QTextFormat::ImageHeight);
    loadImage(doc, meta);
}

void VariableSizedImageObject::flush()
{
    // The jobs themselves keep running. Their handlers look for their address here and skip
    // applyResult() when it is gone.
    m_fetching.clear();
}

void VariableSizedImageObject::loadImage(QTextDocument *doc, const std::shared_ptr<ImageMetadata> &meta)
{
    // Entered before the cache check, so without a cache the address stays in the set and further
    // paints neither warn nor try again until flush().
    m_fetching.insert(meta->url);

    auto *application = ApplicationServices::instance();
    HttpMetaCache *cache = application ? application->metacache() : nullptr;
    if (!cache) {
        qWarning() << "No download cache for the image" << meta->url.toString();
        return;
    }
    // The hash turns an address of whatever length and characters into a file name of 40 hex
    // digits.
    const QString path = QStringLiteral("images/%1")
                             .arg(QString::fromLatin1(QCryptographicHash::hash(meta->url.toEncoded(QUrl::FullyEncoded),
                                                                               QCryptographicHash::Sha1)
                                                          .toHex()));
    auto entry = cache->resolveEntry(m_metaEntry, path, QString());

    auto *job = new NetJob(QStringLiteral("Load Image: %1").arg(meta->url.fileName(QUrl::FullyDecoded)), application->network(), -1);
    // As a child of this object the job is found and stopped by the destructor.
    job->setParent(this);
    job->setAskRetry(false);
    job->addNetAction(Net::ApiDownload::makeCached(meta->url, entry));
    const QString fullPath = entry->getFullPath();

    // The document may be destroyed before the download ends; applyResult() then gets null and
    // only clears the address.
    QPointer<QTextDocument> document(doc);
    connect(job, &Task::succeeded, this, [this, document, meta, fullPath] {
        qDebug() << "Loaded resource at:" << fullPath;
        if (m_fetching.contains(meta->url))
            applyResult(document, meta, QImage(fullPath));
    });
    connect(job, &Task::failed, this, [this, document, meta, fullPath](const QString &reason) {
        qWarning() << "Failed resource at:" << fullPath << "because:" << reason;
        if (m_fetching.contains(meta->url))
            applyResult(document, meta, QImage());
    });
    connect(job, &Task::finished, job, &QObject::deleteLater);
    // Started from the event loop: a cached image may finish at once, and the document must not
    // change while it is being painted.
    QMetaObject::invokeMethod(job, &Task::start, Qt::QueuedConnection);
}

void VariableSizedImageObject::applyResult(QTextDocument *doc, const std::shared_ptr<ImageMetadata> &meta, const QImage &image)
{
    if (doc) {
        doc->addResource(QTextDocument::ImageResource, meta->url, image);
        // Must be set before parseImage(), which copies it into the format.
        meta->image = image;
        parseImage(doc, meta);
        // adjustSize() picks a text width of its own. Putting the page size back restores the
        // width the text wraps at, now with room made for the image.
        const QSizeF pageSize = doc->pageSize();
        doc->adjustSize();
        doc->setPageSize(pageSize);
    }
    // A second placeholder with the same address was skipped while this load ran; with the address
    // gone, its next paint can start a load of its own.
    m_fetching.remove(meta->url);
}

void VariableSizedImageObject::parseImage(QTextDocument *doc, const std::shared_ptr<ImageMetadata> &meta)
{
    // Selects the one character at the position. For position 12 the anchor is 12 and the cursor
    // 13, and charFormat() describes the character before the cursor, which is the selected one.
    QTextCursor cursor(doc);
    cursor.setPosition(meta->position);
    cursor.setKeepPositionOnInsert(true);
    cursor.setPosition(meta->position + 1, QTextCursor::KeepAnchor);
    // The text may have changed under a late result: replace nothing but the image's own
    // placeholder.
    const QTextCharFormat old = cursor.charFormat();
    if (cursor.selectedText() != QString(QChar::ObjectReplacementCharacter) || !old.isImageFormat() ||
        QUrl(old.toImageFormat().name()) != meta->url)
        return;

    // Starts from the old format so that its other properties survive, then replaces the selected
    // placeholder with one that carries the image.
    QTextImageFormat format = old.toImageFormat();
    format.setObjectType(QTextFormat::ImageObject);
    format.setProperty(ImageProperty, meta->image);
    format.setName(meta->url.toDisplayString());
    if (meta->width != 0)
        format.setWidth(meta->width);
    if (meta->height != 0)
        format.setHeight(meta->height);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}
