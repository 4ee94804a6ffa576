// The demo store as `scripts/run.sh` prepares it: the database the demo
// set-up creates, its store's company row, the sample NF-e/NFC-e of
// demo/nfe read as a tax document would be checked, and the demo month's
// EFD ICMS/IPI file.

#include "demotest.h"

#include "app/configuracao.h"
#include "app/datamodule.h"
#include "app/inicializacao.h"
#include "app/tf_sped_fsical.h"
#include "platform/programfolder.h"
#include "registers/janelas/tf_empresa.h"
#include "sped/txt/validators.h"
#include "support/arquivosped.h"
#include "support/scriptedui.h"
#include "support/verificador.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

using namespace app;
using testsupport::ScriptedUI;

namespace {

const QString kNfe = QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfe/");

// Cents of a decimal text of the XML ("1520.00").
qint64 Centavos(const QString& texto) {
    return std::llround(texto.toDouble() * 100);
}

// base x rate, both in hundredths, rounded to the cent (half up).
qint64 Imposto(const QString& base, const QString& aliquota) {
    return (Centavos(base) * Centavos(aliquota) + 5000) / 10000;
}

// One demo document: its fields outside the items and each item's, by the
// names of the element and its parent ("enderDest/CEP", "ICMS00/vBC").
struct Documento {
    QString arquivo;
    QMap<QString, QString> campos;
    QList<QMap<QString, QString>> itens;
    QString campo(const char* nome) const { return campos.value(QLatin1String(nome)); }
};

Documento LeDocumento(const QString& arquivo) {
    Documento d;
    d.arquivo = arquivo;
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    QXmlStreamReader x(&f);
    QStringList caminho;
    QString texto;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            caminho << x.name().toString();
            texto.clear();
            if (caminho.last() == QLatin1String("det"))
                d.itens.append(QMap<QString, QString>{});
        } else if (x.isCharacters()) {
            texto += x.text();
        } else if (x.isEndElement()) {
            const QString chave = caminho.value(caminho.size() - 2) + QLatin1Char('/') + caminho.last();
            if (caminho.contains(QLatin1String("det")))
                d.itens.last().insert(chave, texto);
            else
                d.campos.insert(chave, texto);
            caminho.removeLast();
            texto.clear();
        }
    }
    EXPECT_FALSE(x.hasError()) << arquivo.toStdString() << ": " << x.errorString().toStdString();
    return d;
}

QList<Documento> Documentos(const QString& pasta) {
    QList<Documento> r;
    for (const QString& n : QDir(kNfe + pasta).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        r << LeDocumento(kNfe + pasta + QLatin1Char('/') + n);
    return r;
}

bool Autorizada(const Documento& d) {
    return d.campo("infProt/cStat") == QLatin1String("100") || d.campo("infProt/cStat") == QLatin1String("150");
}

// A program folder and a demo folder prepared by the demo set-up, as
// `scripts/run.sh` runs it.
class Demonstracao : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(QDir().mkpath(programa()));
        ASSERT_EQ(QProcess::execute(QStringLiteral(QUORIX_DEMO_SETUP), {demo(), programa()}), 0);
        platform::SetProgramFolder(programa());
        config = TConfiguracao::Carrega(programa() + QStringLiteral("/quorix_sped.ini"));
    }
    void TearDown() override {
        LiberaProgramaEJanelas();
        TF_sped_fsical::SetHoje(QDate());
        platform::SetProgramFolder(QString());
    }
    QString demo() const { return pasta.filePath(QStringLiteral("run")); }
    QString programa() const { return pasta.filePath(QStringLiteral("bin")); }

    // The rows of a query on the demo database, fields joined by "|"; the
    // file is let go afterwards.
    QStringList consulta(const QString& sql) {
        QStringList r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("demonstracao"));
            db.setDatabaseName(config.BancoPadrao);
            db.setUserName(QStringLiteral("SYSDBA"));
            db.setPassword(config.SenhaAdministrador);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            r = demotest::Linhas(db, sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demonstracao"));
        return r;
    }

    QTemporaryDir pasta;
    TConfiguracao config;
};

// Store 001 is a Lucro Presumido store (taxation 2) with the cumulative
// revenue codes of M205 and M605 and an analytic revenue account; the program reads it so, and the company
// window shows where they are set.
TEST_F(Demonstracao, LojaUmELucroPresumidoComOsCodigosDaReceita) {
    EXPECT_EQ(consulta(QStringLiteral("SELECT CODLOJA, LOJAQUORIX, TRIBUTACAO, CODIGO_RECEITA_REGISTRO_M205, "
                                      "CODIGO_RECEITA_REGISTRO_M605, TIPOCONTA_CONTABIL, CODCONTA_CONTABIL FROM "
                                      "sped_empresa")),
              QStringList{QStringLiteral("1|001|2|810902|217201|1|3.1.01.001.0001")});

    ASSERT_TRUE(CriaProgramaEJanelas(config));
    EXPECT_EQ(DM->LOJAQUORIX, QStringLiteral("001"));
    EXPECT_EQ(DM->TRIBUTACAO_COMPLETO, 2);
    EXPECT_EQ(DM->CODIGO_RECEITA_REGISTRO_M205, QStringLiteral("810902"));
    EXPECT_EQ(DM->CODIGO_RECEITA_REGISTRO_M605, QStringLiteral("217201"));
    EXPECT_EQ(DM->CODCONTA_CONTABIL_COMPLETO, QStringLiteral("3.1.01.001.0001"));
    int tributacao = -1;
    QString m205, m605;
    QTimer::singleShot(0, F_sped_fsical, [&] {
        registers::TF_empresa& e = *registers::F_empresa;
        tributacao = e.rg_tributacao->ItemIndex();
        m205 = e.Edicao("CODIGO_RECEITA_REGISTRO_M205")->text();
        m605 = e.Edicao("CODIGO_RECEITA_REGISTRO_M605")->text();
        e.btn_fechar->click();
    });
    F_sped_fsical->EnviarSPEDparaContabilidade1->trigger();
    EXPECT_EQ(tributacao, 2) << "Lucro Presumido";
    EXPECT_EQ(m205, QStringLiteral("810902"));
    EXPECT_EQ(m605, QStringLiteral("217201"));
}

// A demo database of an earlier version: a company row whose taxation was
// never chosen gets the demo settings where it has none; a chosen taxation
// is kept with its codes.
TEST_F(Demonstracao, BancoExistenteRecebeAsConfiguracoesSoSemTributacao) {
    struct Caso {
        const char* antes;
        const char* depois;
    };
    const Caso casos[] = {
        {"UPDATE sped_empresa SET TRIBUTACAO = NULL, CODIGO_RECEITA_REGISTRO_M205 = NULL, "
         "CODIGO_RECEITA_REGISTRO_M605 = '999999'",
         "2|810902|999999"},
        {"UPDATE sped_empresa SET TRIBUTACAO = 0, CODIGO_RECEITA_REGISTRO_M205 = NULL, "
         "CODIGO_RECEITA_REGISTRO_M605 = NULL",
         "0|NULL|NULL"},
        {"DELETE FROM sped_empresa", "2|810902|217201"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        consulta(QString::fromLatin1(c.antes));
        ASSERT_EQ(QProcess::execute(QStringLiteral(QUORIX_DEMO_SETUP), {demo(), programa()}), 0);
        EXPECT_EQ(consulta(QStringLiteral("SELECT TRIBUTACAO, CODIGO_RECEITA_REGISTRO_M205, "
                                          "CODIGO_RECEITA_REGISTRO_M605 FROM sped_empresa WHERE CODLOJA = 1")),
                  QStringList{QString::fromLatin1(c.depois)});
    }
}

// Every demo document adds up: ICMS, PIS and COFINS are base x rate on every
// item (PIS/COFINS at 1.65 / 7.60 under code 01), the totals are the items'
// sums; the suppliers carry their own registration, valid for their state,
// and their own address; the received NF-e name the store as recipient with
// its registration and address as the demo database has them.
TEST_F(Demonstracao, DocumentosFechamComALoja) {
    const QStringList loja = consulta(QStringLiteral(
        "SELECT l.CGC, l.InscEst, l.Endereco, l.Numero, b.bairro, c.codnfe, c.cidade, l.CEP, l.Estado FROM loja l "
        "JOIN bairro b ON b.codbai = l.codbai JOIN cidade c ON c.codcid = l.codcid WHERE l.CdLoja = '001'"));
    ASSERT_EQ(loja.size(), 1);
    QStringList l = loja.first().split(QLatin1Char('|'));
    l[0].remove(QRegularExpression(QStringLiteral("\\D")));
    l[7].remove(QLatin1Char('-'));
    const QList<Documento> entrada = Documentos(QStringLiteral("entrada"));
    const QList<Documento> saida = Documentos(QStringLiteral("saida"));
    EXPECT_EQ(entrada.size(), 4);
    EXPECT_EQ(saida.size(), 5);
    QList<std::pair<Documento, bool>> documentos; // with whether the store received it
    for (const Documento& d : entrada)
        documentos.append({d, true});
    for (const Documento& d : saida)
        documentos.append({d, false});
    for (const auto& [d, recebida] : documentos) {
        SCOPED_TRACE(d.arquivo.toStdString());
        qint64 vBC = 0, vICMS = 0, vPIS = 0, vCOFINS = 0;
        for (const auto& i : d.itens) {
            EXPECT_EQ(i.value("ICMS00/CST"), QStringLiteral("00"));
            EXPECT_EQ(Centavos(i.value("ICMS00/vICMS")), Imposto(i.value("ICMS00/vBC"), i.value("ICMS00/pICMS")));
            EXPECT_EQ(i.value("PISAliq/CST"), QStringLiteral("01"));
            EXPECT_EQ(i.value("PISAliq/pPIS"), QStringLiteral("1.65"));
            EXPECT_EQ(Centavos(i.value("PISAliq/vPIS")), Imposto(i.value("PISAliq/vBC"), i.value("PISAliq/pPIS")));
            EXPECT_EQ(i.value("COFINSAliq/CST"), QStringLiteral("01"));
            EXPECT_EQ(i.value("COFINSAliq/pCOFINS"), QStringLiteral("7.60"));
            EXPECT_EQ(Centavos(i.value("COFINSAliq/vCOFINS")),
                      Imposto(i.value("COFINSAliq/vBC"), i.value("COFINSAliq/pCOFINS")));
            vBC += Centavos(i.value("ICMS00/vBC"));
            vICMS += Centavos(i.value("ICMS00/vICMS"));
            vPIS += Centavos(i.value("PISAliq/vPIS"));
            vCOFINS += Centavos(i.value("COFINSAliq/vCOFINS"));
        }
        EXPECT_GT(vICMS, 0);
        EXPECT_EQ(Centavos(d.campo("ICMSTot/vBC")), vBC);
        EXPECT_EQ(Centavos(d.campo("ICMSTot/vICMS")), vICMS);
        EXPECT_EQ(Centavos(d.campo("ICMSTot/vPIS")), vPIS);
        EXPECT_EQ(Centavos(d.campo("ICMSTot/vCOFINS")), vCOFINS);
        qint64 vNF = 0;
        for (const char* t : {"vProd", "vST", "vFrete", "vSeg", "vOutro", "vII", "vIPI"})
            vNF += Centavos(d.campos.value(QStringLiteral("ICMSTot/") + QLatin1String(t)));
        vNF -= Centavos(d.campo("ICMSTot/vDesc"));
        EXPECT_EQ(Centavos(d.campo("ICMSTot/vNF")), vNF);
        EXPECT_EQ(Centavos(d.campo("detPag/vPag")), vNF);

        const QString lado = recebida ? QStringLiteral("dest") : QStringLiteral("emit");
        const QString ender = recebida ? QStringLiteral("enderDest/") : QStringLiteral("enderEmit/");
        const QStringList daLoja = {
            d.campos.value(lado + QStringLiteral("/CNPJ")),    d.campos.value(lado + QStringLiteral("/IE")),
            d.campos.value(ender + QStringLiteral("xLgr")),    d.campos.value(ender + QStringLiteral("nro")),
            d.campos.value(ender + QStringLiteral("xBairro")), d.campos.value(ender + QStringLiteral("cMun")),
            d.campos.value(ender + QStringLiteral("xMun")),    d.campos.value(ender + QStringLiteral("CEP")),
            d.campos.value(ender + QStringLiteral("UF"))};
        EXPECT_EQ(daLoja, l);
        if (recebida) {
            EXPECT_EQ(d.campo("dest/indIEDest"), QStringLiteral("1"));
            const QString ie = d.campo("emit/IE");
            EXPECT_TRUE(sped::funChecaIE(ie, d.campo("enderEmit/UF"))) << ie.toStdString();
            EXPECT_NE(ie, l[1]);
            EXPECT_NE(d.campo("enderEmit/xLgr"), l[2]);
            EXPECT_NE(d.campo("enderEmit/CEP"), l[7]);
        }
    }
}

// The demo month as the README walks it: both folders imported through the
// buttons, then "Gerar Arquivo SPED ICMS/IPI" for November 2026. E110's
// debits are the ICMS of the authorised documents the store issued (none
// of them a return), base x rate of their items in the XML.
TEST_F(Demonstracao, E110DebitaOIcmsDasNotasEmitidas) {
    qint64 debitos = 0;
    for (const Documento& d : Documentos(QStringLiteral("saida")))
        if (Autorizada(d))
            for (const auto& i : d.itens)
                debitos += Imposto(i.value("ICMS00/vBC"), i.value("ICMS00/pICMS"));
    ASSERT_GT(debitos, 0);

    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ScriptedUI::current().files = {kNfe + QStringLiteral("entrada/NFe-22333444000181-000001201.xml"),
                                   kNfe + QStringLiteral("saida/NFe-000000501.xml")};
    w.cxButton1->click();
    w.cxButton2->click();
    w.DE_Inicio->setDate(QDate(2026, 11, 1));
    w.DE_Final->setDate(QDate(2026, 11, 30));
    ScriptedUI::current().reset();
    w.Button_Gerar->click();
    const QList<QString> linhas = spedtest::Linhas(
        spedtest::LerArquivo(programa() + QStringLiteral("/SPED/ICMS_IPI/SPED_ICMS_IPI_112026_Loja001.txt")));
    ASSERT_FALSE(linhas.isEmpty()) << ScriptedUI::current().texts().join('\n').toStdString();
    QStringList e110;
    for (const QString& linha : linhas)
        if (linha.startsWith(QStringLiteral("|E110|")))
            e110 << linha;
    ASSERT_EQ(e110.size(), 1);
    EXPECT_EQ(e110.first().split(QLatin1Char('|')).value(2),
              QStringLiteral("%1,%2").arg(debitos / 100).arg(debitos % 100, 2, 10, QLatin1Char('0')));
}

// Each import clears the "Mensagens" tab before its first line: the lines of
// the generation before it, its "Atenção!" lines included, are gone. An
// NF-e import and an NFS-e import after a generation of the demo month.
TEST_F(Demonstracao, ImportacaoLimpaAAbaMensagens) {
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ScriptedUI::current().files = {kNfe + QStringLiteral("entrada/NFe-22333444000181-000001201.xml")};
    w.cxButton1->click();
    w.DE_Inicio->setDate(QDate(2026, 11, 1));
    w.DE_Final->setDate(QDate(2026, 11, 30));
    struct Importacao {
        const char* nome;
        QString arquivo;
        QPushButton* botao;
        const char* primeiraLinha;
    };
    const Importacao importacoes[] = {
        {"NF-e de saída", kNfe + QStringLiteral("saida/NFe-000000501.xml"), w.cxButton2,
         "Processo iniciado... SPED ICMS/IPI importação XMLs de saída"},
        {"NFS-e", QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfse/NFSe-000000101.xml"), w.Btn_ImportaNfse,
         "Processo iniciado...Sped PIS/COFINS Importação XML NFS-e"},
    };
    for (const Importacao& i : importacoes) {
        SCOPED_TRACE(i.nome);
        ScriptedUI::current().reset();
        w.Button_Gerar->click();
        const QStringList geracao = w.MemoLog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(geracao.isEmpty());
        ScriptedUI::current().reset();
        ScriptedUI::current().files = {i.arquivo};
        i.botao->click();
        const QStringList depois = w.MemoLog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(depois.isEmpty());
        EXPECT_TRUE(depois.first().contains(QString::fromUtf8(i.primeiraLinha))) << depois.first().toStdString();
        for (const QString& linha : geracao)
            EXPECT_FALSE(depois.contains(linha)) << linha.toStdString();
    }
}

// Steps 1 to 4 of the README's demo month on a day of December 2026: the
// window's default period is November 2026 and its layout 020; the file is
// written in 020 with no "Atenção!" line, and the layouts' checker finds no
// error in it.
TEST_F(Demonstracao, MesDemonstracaoNoLeiaute020SemErroDoVerificador) {
    const testsupport::TVerificador verificador;
    if (!verificador.Presente())
        GTEST_SKIP() << "o verificador " << verificador.Pasta().toStdString()
                     << " não está presente: o arquivo não foi verificado";
    // The credit balance October 2026 left, entered as the user does when
    // the program's first month is November's: no warning of its lack.
    consulta(QStringLiteral("INSERT INTO SPED_SALDOS (CODLOJA, PERIODO, REGISTRO, CAMPO, SALDO, INFORMADO) "
                            "VALUES (1, 202610, 'E110', 'VL_SLD_CREDOR_TRANSPORTAR', 0, 1)"));
    TF_sped_fsical::SetHoje(QDate(2026, 12, 10));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    EXPECT_EQ(w.DE_Inicio->date(), QDate(2026, 11, 1));
    EXPECT_EQ(w.DE_Final->date(), QDate(2026, 11, 30));
    EXPECT_EQ(w.CB_Versao_Leiaute->currentText(), QStringLiteral("020 - A partir de 01/01/2026"));
    ScriptedUI::current().files = {kNfe + QStringLiteral("entrada/NFe-22333444000181-000001201.xml"),
                                   kNfe + QStringLiteral("saida/NFe-000000501.xml")};
    w.cxButton1->click();
    w.cxButton2->click();
    w.MemoLog->clear();
    ScriptedUI::current().reset();
    w.Button_Gerar->click();
    const QString arquivo = programa() + QStringLiteral("/SPED/ICMS_IPI/SPED_ICMS_IPI_112026_Loja001.txt");
    const QList<QString> linhas = spedtest::Linhas(spedtest::LerArquivo(arquivo));
    ASSERT_FALSE(linhas.isEmpty()) << ScriptedUI::current().texts().join('\n').toStdString();
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("|0000|020|0|01112026|30112026|")))
        << linhas.first().toStdString();
    const QString log = w.MemoLog->toPlainText();
    EXPECT_FALSE(log.contains(QStringLiteral("Atenção!"))) << log.toStdString();
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{}) << log.toStdString();

    int codigo = -1;
    const QString achados = verificador.Verifica(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << achados.toStdString();
    EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
}

// A purchase under ICMS-ST from another state on the demo database, as a
// user imports it: NF-e 601 from SP, CFOP 6403 with the supplier's CST 10
// (goods 500,00, ICMS 60,00, ST 80,00). The demo's row 6403 -> 2403 books it
// with code 60: no ICMS credit, no ST amounts, the ST in the goods' value;
// E200/E210 of SP carry no ST, and the layouts' checker finds no error (its
// rule E210_OUT_CRED_ST among them).
TEST_F(Demonstracao, CompraInterestadualComSubstituicaoSemCreditoNasLinhasDaDemonstracao) {
    EXPECT_EQ(
        consulta(QStringLiteral("SELECT CfopSaida, CfopEntrada, CST_ICMS FROM sped_cfopconversao WHERE "
                                "CfopEntrada = '2403' ORDER BY CfopSaida")),
        (QStringList{QStringLiteral("6401|2403|60"), QStringLiteral("6403|2403|60"), QStringLiteral("6404|2403|60")}));
    // October 2026's ICMS balance, entered: no warning of its lack
    consulta(QStringLiteral("INSERT INTO SPED_SALDOS (CODLOJA, PERIODO, REGISTRO, CAMPO, SALDO, INFORMADO) "
                            "VALUES (1, 202610, 'E110', 'VL_SLD_CREDOR_TRANSPORTAR', 0, 1)"));
    TF_sped_fsical::SetHoje(QDate(2026, 12, 10));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    // the import reads the whole folder of the file chosen: this file alone
    QTemporaryDir compras;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QUORIX_SOURCE_DIR "/tests/generation_icms_ipi/fixtures/varejo/entrada/e601.xml"),
                    compras.filePath(QStringLiteral("e601.xml"))));
    ScriptedUI::current().files = {compras.filePath(QStringLiteral("e601.xml"))};
    w.cxButton1->click();
    ScriptedUI::current().reset();
    w.Button_Gerar->click();
    const QString arquivo = programa() + QStringLiteral("/SPED/ICMS_IPI/SPED_ICMS_IPI_112026_Loja001.txt");
    QStringList c190, e2, c170;
    for (const QString& l : spedtest::Linhas(spedtest::LerArquivo(arquivo))) {
        if (l.startsWith(QStringLiteral("|C190|")))
            c190 << l;
        else if (l.startsWith(QStringLiteral("|C170|")))
            c170 << l.section(QLatin1Char('|'), 7, 18);
        else if (l.startsWith(QStringLiteral("|E2")))
            e2 << l;
    }
    EXPECT_EQ(c190, QStringList{QStringLiteral("|C190|060|2403|0,00|580,00|0,00|0,00|0,00|0,00|0,00|0,00||")});
    EXPECT_EQ(c170, QStringList{QStringLiteral("580,00|0,00|0|060|2403||0,00|0,00|0,00|0,00|0,00|0,00")});
    EXPECT_EQ(
        e2, (QStringList{QStringLiteral("|E200|SP|01112026|30112026|"),
                         QStringLiteral("|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|")}));
    const QString log = w.MemoLog->toPlainText();
    EXPECT_FALSE(log.contains(QStringLiteral("- Atenção!"))) << log.toStdString();
    const testsupport::TVerificador verificador;
    if (verificador.Presente()) {
        int codigo = -1;
        const QString achados = verificador.Verifica(arquivo, codigo);
        EXPECT_EQ(codigo, 0) << achados.toStdString();
    }
}

// Steps 1 to 8 of the README's demo month on a day of December 2026, every
// choice of the window kept: the EFD ICMS/IPI file and the consolidated
// EFD-Contribuições file, each the same bytes on every build (their SHA-256).
TEST_F(Demonstracao, MesDemonstracaoDosDoisArquivosFixadoPeloSha256) {
    TF_sped_fsical::SetHoje(QDate(2026, 12, 10));
    ASSERT_TRUE(CriaProgramaEJanelas(config));
    TF_sped_fsical& w = *F_sped_fsical;
    ScriptedUI::current().files = {kNfe + QStringLiteral("entrada/NFe-22333444000181-000001201.xml"),
                                   kNfe + QStringLiteral("saida/NFe-000000501.xml"),
                                   QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfse/NFSe-000000101.xml"),
                                   kNfe + QStringLiteral("saida/NFe-000000501.xml")};
    w.cxButton1->click();
    w.cxButton2->click();
    w.Button_Gerar->click();
    w.Btn_ImportaNfse->click();
    w.Btn_ImportaSaidaPis->click();
    w.Btn_GeraSpedPis->click();
    const auto sha256 = [&](const char* arquivo) {
        const QByteArray conteudo = spedtest::LerArquivo(programa() + QLatin1String(arquivo));
        EXPECT_FALSE(conteudo.isEmpty()) << arquivo << ": " << ScriptedUI::current().texts().join('\n').toStdString();
        return QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
    };
    EXPECT_EQ(sha256("/SPED/ICMS_IPI/SPED_ICMS_IPI_112026_Loja001.txt"),
              QStringLiteral("e342c9d1227fbcf99966ed34dc5e68718b1cfa4e5bad338ad095c9036e68ca73"));
    EXPECT_EQ(sha256("/SPED/PIS_COFINS/PIS_COFINS_112026.txt"),
              QStringLiteral("7202d6f0d975528131e11679c694cd2cef2fcbd562257e6904c9503ded1f1667"));
}

} // namespace
