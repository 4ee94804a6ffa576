#include "tf_importainventario.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

TF_ImportaInventario* F_ImportaInventario = nullptr;

TF_ImportaInventario::TF_ImportaInventario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_ImportaInventario"));
    setWindowTitle(QStringLiteral("Importa Inventário Produtos"));
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    DE_Inicio = new QDateEdit(QDate::currentDate(), this);
    DE_Inicio->setCalendarPopup(true);
    DE_Inicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    linha->addWidget(new QLabel(QStringLiteral("Dia inventário:"), this));
    linha->addWidget(DE_Inicio);
    layout->addLayout(linha);
    layout->addWidget(new QLabel(QStringLiteral("Exemplo inventário planilha de Excel"), this));

    auto* botoes = new QHBoxLayout;
    btn_bd = new QPushButton(QStringLiteral("Importar via BD"), this);
    btn_excel = new QPushButton(QStringLiteral("Importar via Excel"), this);
    btn_buscar = new QPushButton(QStringLiteral("Fechar"), this);
    btn_bd->setObjectName(QStringLiteral("btn_bd"));
    btn_excel->setObjectName(QStringLiteral("btn_excel"));
    btn_buscar->setObjectName(QStringLiteral("btn_buscar"));
    botoes->addWidget(btn_bd);
    botoes->addWidget(btn_excel);
    botoes->addWidget(btn_buscar);
    layout->addLayout(botoes);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);

    connect(btn_buscar, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace app
