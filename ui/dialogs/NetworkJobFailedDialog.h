#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QResizeEvent;
class QTreeWidget;
class QUrl;

// Asks what to do after a batch of downloads ended with failed requests: lists each with its
// error and offers Retry (Accepted) or Abort (Rejected, also on Escape and closing).
class NetworkJobFailedDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkJobFailedDialog)

public:
    NetworkJobFailedDialog(const QString &jobName, int attempts, int requests, int failed, QWidget *parent = nullptr);
    ~NetworkJobFailedDialog() override;

    void addFailedRequest(const QUrl &url, const QString &error);
    // The text of the counts line for these numbers.
    static QString requestCountText(int attempts, int requests, int failed);

public slots:
    // The addresses of the selected rows, one per line, go to the clipboard.
    void copyUrl();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Gives the address column what its addresses need, up to half the list.
    void fitAddressColumn();
    // Gives each row the height its error needs, wrapped in the width of its column.
    void fitErrorRows();

    QLabel *m_failLabel = nullptr;
    QLabel *m_requestCountLabel = nullptr;
    QTreeWidget *m_detailsTable = nullptr;
    QLabel *m_userActionLabel = nullptr;
    QDialogButtonBox *m_dialogButtonBox = nullptr;
};
