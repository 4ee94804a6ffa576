#include "tf_sped_fsical.h"

#include "aplicacao.h"
#include "conexaoretaguarda.h"
#include "datamodule.h"
#include "lojas.h"
#include "periodo.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/ui.h"
#include "tf_config_db.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#ifndef QUORIX_FILE_VERSION
#define QUORIX_FILE_VERSION "1.0.0.0"
#endif

namespace app {

TF_sped_fsical* F_sped_fsical = nullptr;

QString VersaoArquivo() {
    return QStringLiteral(QUORIX_FILE_VERSION);
}

namespace {

QDateEdit* novaData(QWidget* parent, const QString& name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

TF_sped_fsical::TF_sped_fsical(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_sped_fsical"));
    setWindowTitle(QStringLiteral("Geração de SPED Fiscal"));
    criaControles();
    FormCreate();
}

void TF_sped_fsical::criaControles() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* topo = new QHBoxLayout;
    CbEmpresa = new QComboBox(central);
    CbEmpresa->setObjectName(QStringLiteral("CbEmpresa"));
    CbEmpresa->setEditable(true);
    CbEmpresa->setMinimumWidth(320);
    LB_EMPRESA = new QLabel(central);
    LB_EMPRESA->setObjectName(QStringLiteral("LB_EMPRESA"));
    LB_EMPRESA->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topo->addWidget(CbEmpresa);
    topo->addStretch();
    topo->addWidget(LB_EMPRESA);
    layout->addLayout(topo);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* tabIcms = new QWidget;
    auto* gridIcms = new QGridLayout(tabIcms);
    DE_Inicio = novaData(tabIcms, QStringLiteral("DE_Inicio"));
    DE_Final = novaData(tabIcms, QStringLiteral("DE_Final"));
    gridIcms->addWidget(new QLabel(QStringLiteral("Periodo de:"), tabIcms), 0, 0);
    gridIcms->addWidget(DE_Inicio, 0, 1);
    gridIcms->addWidget(new QLabel(QStringLiteral("à"), tabIcms), 0, 2);
    gridIcms->addWidget(DE_Final, 0, 3);
    LB_CNPJ = new QLabel(tabIcms);
    LB_CNPJ->setObjectName(QStringLiteral("LB_CNPJ"));
    LB_CNPJ->setVisible(false);
    gridIcms->addWidget(LB_CNPJ, 1, 0);
    gridIcms->setRowStretch(2, 1);

    auto* tabPis = new QWidget;
    auto* gridPis = new QGridLayout(tabPis);
    De_InicioPis = novaData(tabPis, QStringLiteral("De_InicioPis"));
    DE_FinalPis = novaData(tabPis, QStringLiteral("DE_FinalPis"));
    gridPis->addWidget(new QLabel(QStringLiteral("Periodo de:"), tabPis), 0, 0);
    gridPis->addWidget(De_InicioPis, 0, 1);
    gridPis->addWidget(new QLabel(QStringLiteral("á"), tabPis), 0, 2);
    gridPis->addWidget(DE_FinalPis, 0, 3);
    gridPis->setRowStretch(1, 1);

    auto* tabLog = new QWidget;
    auto* logLayout = new QVBoxLayout(tabLog);
    MemoLog = new QPlainTextEdit(tabLog);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    logLayout->addWidget(MemoLog);

    PageControl1->addTab(tabIcms, QStringLiteral("     SPED Fiscal ICMS/IPI         "));
    PageControl1->addTab(tabPis, QStringLiteral("          SPED Fiscal PIS/COFINS          "));
    PageControl1->addTab(tabLog, QStringLiteral("       Mensagens            "));
    layout->addWidget(PageControl1, 1);

    auto* rodape = new QHBoxLayout;
    Gauge1 = new QProgressBar(central);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setVisible(false);
    Button_Sair = new QPushButton(QStringLiteral("Sair"), central);
    Button_Sair->setObjectName(QStringLiteral("Button_Sair"));
    rodape->addWidget(Gauge1, 1);
    rodape->addWidget(Button_Sair);
    layout->addLayout(rodape);
    setCentralWidget(central);

    connect(Button_Sair, &QPushButton::clicked, this, [this] { Button_SairClick(this); });
    connect(CbEmpresa, &QComboBox::currentTextChanged, this, [this] {
        try {
            CbEmpresaChange(CbEmpresa);
        } catch (const std::exception& e) {
            MostraExcecao(e);
        }
    });
}

void TF_sped_fsical::FormCreate() {
    try {
        DefineTitulo();
        DefinePeriodoPadrao();
        ConectaBancoRetaguarda();
        LeConfiguracaoNFe();
        SelecionaEmpresa();
        CbEmpresaChange(this);
        MostraCnpj();
    } catch (const std::exception& e) {
        MostraExcecao(e);
    }
}

void TF_sped_fsical::DefineTitulo() {
    setWindowTitle(TituloJanela() + VersaoArquivo());
}

void TF_sped_fsical::DefinePeriodoPadrao() {
    const auto [inicio, fim] = MesAnterior(QDate::currentDate());
    DE_Inicio->setDate(inicio);
    DE_Final->setDate(fim);
    De_InicioPis->setDate(inicio);
    DE_FinalPis->setDate(fim);
}

void TF_sped_fsical::ConectaBancoRetaguarda() {
    try {
        ConectaRetaguarda(*DM);
    } catch (const std::exception&) {
        platform::UI().messageBox(MensagemFalhaRetaguarda(), TituloPrograma(), platform::UserInterface::Icon::None,
                                  platform::UserInterface::Buttons::Ok);
        F_config_db = new TF_config_db;
        F_config_db->exec();
        delete F_config_db;
        F_config_db = nullptr;
    }
}

void TF_sped_fsical::LeConfiguracaoNFe() {
    // Read before any store is chosen: the file of store 0 ("Nfe-000.ini").
    try {
        cCaminhoXml = platform::ProgramPath(QStringLiteral("dados/nf-e/"));
        const platform::IniFile ini(platform::ProgramPath(QStringLiteral("dados/nf-e/Nfe-00") +
                                                          QString::number(DM->COD_LOJA) + QStringLiteral(".ini")));
        cCaminhoXml = ini.ReadString(QStringLiteral("Geral"), QStringLiteral("PathSalvar"), platform::ProgramFolder());
    } catch (const std::exception&) {
        // cCaminhoXml keeps the last value it received.
    }
}

void TF_sped_fsical::SelecionaEmpresa() {
    const QStringList itens = ListaLojas(*DM);
    const QSignalBlocker block(CbEmpresa);
    CbEmpresa->clear();
    CbEmpresa->addItems(itens);
    DM->COD_LOJA = 1;
    DM->LOJAQUORIX = QStringLiteral("001");
    CbEmpresa->setCurrentIndex(itens.isEmpty() ? -1 : 0);
}

void TF_sped_fsical::CbEmpresaChange(QObject*) {
    QStringList itens;
    for (int i = 0; i < CbEmpresa->count(); ++i)
        itens << CbEmpresa->itemText(i);
    const TEscolhaLoja escolha = EscolheLoja(itens, CbEmpresa->currentText(), LojaFixada());
    if (escolha.texto != CbEmpresa->currentText()) {
        const QSignalBlocker block(CbEmpresa);
        const int i = static_cast<int>(itens.indexOf(escolha.texto));
        if (i >= 0)
            CbEmpresa->setCurrentIndex(i);
        else
            CbEmpresa->setEditText(escolha.texto);
    }
    AplicaLoja(*DM, escolha);
    LB_EMPRESA->setText(QStringLiteral("EMPRESA: ") + QString::number(DM->COD_LOJA) + QStringLiteral(" - CNPJ: ") +
                        DM->CNPJ_COMPLETO);
}

void TF_sped_fsical::MostraCnpj() {
    LB_CNPJ->setText(QStringLiteral("CNPJ: ") + DM->CNPJ_COMPLETO);
    PageControl1->setCurrentIndex(0);
}

void TF_sped_fsical::Button_SairClick(QObject*) {
    close();
}

} // namespace app
