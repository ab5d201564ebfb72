#pragma once

#include <QWizard>

class BaseWizardPage;

// The first-run questions, one page each. The caller adds the pages that still have something
// to ask and runs the wizard modally; the pages store the answers, the wizard stores nothing.
class SetupWizard final : public QWizard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetupWizard)

public:
    explicit SetupWizard(QWidget *parent = nullptr);
    ~SetupWizard() override = default;

    void retranslate();
    // Null when there is no such page or it is not one of the wizard's own.
    BaseWizardPage *getBasePage(int id);
    // Null before the first page shows, or when the current page is not one of the wizard's own.
    BaseWizardPage *getCurrentBasePage();

public slots:
    void pageChanged(int id);

protected:
    void changeEvent(QEvent *event) override;
    // The first show takes the height the pages need, at most the default: a short form in
    // the full height would sit above an empty band.
    void showEvent(QShowEvent *event) override;
    // A page that shows more rows later (the Java page's manual choice) grows the wizard up to
    // the height those rows need, never shrinking what the player sized.
    bool event(QEvent *event) override;

private:
    // The height the pages need, between the minimum and the default height.
    int fittedHeight() const;

    bool m_fitted = false;
};
