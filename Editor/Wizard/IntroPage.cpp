/*
 * Builds the static intro page from its form; it holds no state.
 */
#include "Wizard/IntroPage.h"

#include "ui_IntroPage.h"

IntroPage::IntroPage(QWidget* parent)
    : QWizardPage(parent)
    , ui(new Ui_IntroPage)
{
    ui->setupUi(this);
}

IntroPage::~IntroPage()
{
    delete ui;
}
