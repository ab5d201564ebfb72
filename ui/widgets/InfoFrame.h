#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

class DataPack;
class Mod;
class QLabel;
class QMessageBox;
class QScrollArea;
class QVBoxLayout;
class Resource;
class ResourcePack;
class TexturePack;

// Makes a hovered web link the label's tool tip; other links leave the tool tip alone.
void setupLinkToolTip(QLabel *label);

// The panel under a content list that tells about the selected item: its name (linked to its
// homepage, with its authors), description, image, licences and issue tracker. Long texts are
// cut and end in a "..." link that opens the whole text in a box; the lines that show are never
// cut through by the frame's edge. Hidden while all four text labels are hidden.
class InfoFrame final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoFrame)
public:
    explicit InfoFrame(QWidget *parent = nullptr);
    ~InfoFrame() override;

    // An empty text hides the label and keeps its old text.
    void setName(const QString &text);
    void setDescription(const QString &text);
    void setImage(const QPixmap &image);
    void setLicense(const QString &text);
    void setIssueTracker(const QString &text);

    void clear();
    void resetScroll();

    void updateWithMod(const Mod &mod);
    void updateWithResource(const Resource &resource);
    void updateWithResourcePack(const ResourcePack &pack);
    void updateWithTexturePack(const TexturePack &pack);
    void updateWithDataPack(const DataPack &pack);

    // The game's section-sign formatting codes of a plain text as HTML; the text itself is
    // escaped, so nothing in it becomes markup of its own.
    static QString renderColorCodes(const QString &text);

public slots:
    void descriptionEllipsisHandler(const QString &link);
    void licenseEllipsisHandler(const QString &link);
    void boxClosed(int result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Masks off a line the scroll area's edge would cut through, so the frame shows whole
    // lines only.
    void keepLinesWhole();
    void scheduleKeepLinesWhole();
    void updateHiddenState();
    // A non-empty text is shown in the label; an empty one hides it and keeps its old text.
    void setLabelText(QLabel *label, const QString &text);
    // Shows the label of a text that may be cut, or hides it for an empty text (false).
    bool openLongText(QLabel *label, const QString &text);
    void showFullText(const QString &text);
    void onLinkActivated(QLabel *label, const QString &link);

    QLabel *m_iconLabel = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_issueTrackerLabel = nullptr;
    QLabel *m_licenseLabel = nullptr;
    // Drawing the labels delivers their pending resizes, which come back here through the
    // event filter: without this the frame recurses until the stack runs out.
    bool m_keepingLinesWhole = false;

    QString m_description;
    QString m_license;
    QPointer<QMessageBox> m_currentBox;
};
