#include "ProjectDescriptionPage.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>

#include "VariableSizedImageObject.h"

ProjectDescriptionPage::ProjectDescriptionPage(QWidget *parent) : QTextBrowser(parent)
{
    m_imageObject = new VariableSizedImageObject(this);
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, m_imageObject);
}

void ProjectDescriptionPage::setMetaEntry(const QString &base)
{
    m_imageObject->setMetaEntry(base);
}

void ProjectDescriptionPage::flush()
{
    m_imageObject->flush();
}

QVariant ProjectDescriptionPage::loadResource(int type, const QUrl &)
{
    // An empty value of the asked type, not a null one: on a null answer the document would go
    // and read a local file of that name itself.
    if (type == QTextDocument::ImageResource)
        return QImage();
    return QString();
}
