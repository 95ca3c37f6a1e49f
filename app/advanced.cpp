/*
 * Sends the input box's text to run_sql_query and shows the returned text in the output box.
 */
#include "app/advanced.h"

#include "store/database.h"
#include "ui_advanced.h"

advanced::advanced(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::advanced>())
{
    ui_->setupUi(this);
}

advanced::~advanced() = default;

void advanced::on_sqlquery_btn_clicked()
{
    ui_->sql_out->setPlainText(run_sql_query(ui_->sql_in->toPlainText()));
}
