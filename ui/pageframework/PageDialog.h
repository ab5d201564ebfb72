#pragma once

#include <QDialog>

class BasePageProvider;
class PageContainer;

// A modal dialog over a provider's pages with OK, Cancel and Help. OK and closing the window
// apply every page first; a page that refuses keeps the dialog open. Cancel and Escape apply
// nothing.
class PageDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageDialog)

public:
    explicit PageDialog(BasePageProvider *pageProvider, const QString &defaultId = QString(), QWidget *parent = nullptr);
    ~PageDialog() override;

    PageContainer *container() const { return m_container; }

public slots:
    void accept() override;

signals:
    // The pages were applied and the dialog is about to close.
    void applied();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // False when a page refused; the dialog then stays open.
    bool handleClose();

    PageContainer *m_container = nullptr;
};
