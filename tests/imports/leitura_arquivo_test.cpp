// How the imports read a file of their folder: the shared bounded reader on
// real files, devices, FIFOs and links, the NF-e/NFC-e imports passing over
// what it does not read, and an import that runs out of memory for real.

#include "entradasnaolidas.h"
#include "nfeteste.h"

#include "imports/arquivoxml.h"
#include "imports/importacaonfe.h"
#include "support/memorylimit.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

constexpr qint64 kMB = 1024 * 1024;
const QString kErros = QStringLiteral("-Processo concluido com erros");

// ---- the reader ----

TEST(MotivoAcimaDoLimite, DizQualEMaior) {
    const qint64 cap = importacao::LimiteArquivoXml;
    const QString fim = QStringLiteral(" de um XML: não foi lido");
    struct C {
        qint64 tamanho;
        QString texto;
    };
    const C casos[] = {
        // the megabytes of both round the same: bytes, with Brazilian separators
        {cap + 1, QStringLiteral("o arquivo tem 67.108.865 bytes, acima do limite de 64 MB (67.108.864 bytes)") + fim},
        {cap + 52428,
         QStringLiteral("o arquivo tem 67.161.292 bytes, acima do limite de 64 MB (67.108.864 bytes)") + fim},
        {cap + 52429, QStringLiteral("o arquivo tem 64,1 MB, acima do limite de 64 MB") + fim},
        {100 * kMB, QStringLiteral("o arquivo tem 100,0 MB, acima do limite de 64 MB") + fim},
        {2048 * kMB, QStringLiteral("o arquivo tem 2.048,0 MB, acima do limite de 64 MB") + fim},
    };
    for (const C& c : casos)
        EXPECT_EQ(importacao::MotivoAcimaDoLimite(c.tamanho), c.texto) << c.tamanho;
}

#ifdef Q_OS_UNIX

class LeituraDeArquivo : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QDir pasta{tmp.path()};
};

// A regular file is read whole, also through a link; an empty one is read
// as nothing; one of exactly the cap is read.
TEST_F(LeituraDeArquivo, ArquivoComumLidoInteiro) {
    const QByteArray dados = "<NFe>Açúcar</NFe>";
    grava(pasta.filePath(QStringLiteral("a.xml")), dados);
    ASSERT_TRUE(QFile::link(pasta.filePath(QStringLiteral("a.xml")), pasta.filePath(QStringLiteral("b.xml"))));
    grava(pasta.filePath(QStringLiteral("vazio.xml")), QByteArray());
    for (const char* nome : {"a.xml", "b.xml"}) {
        const importacao::TArquivoLido lido = importacao::LeArquivoXml(pasta.filePath(QLatin1String(nome)));
        EXPECT_TRUE(lido.Lido()) << nome << ": " << lido.Motivo.toStdString();
        EXPECT_EQ(lido.Dados, dados) << nome;
    }
    const importacao::TArquivoLido vazio = importacao::LeArquivoXml(pasta.filePath(QStringLiteral("vazio.xml")));
    EXPECT_TRUE(vazio.Lido());
    EXPECT_TRUE(vazio.Dados.isEmpty());

    ASSERT_TRUE(CriaEsparso(pasta.filePath(QStringLiteral("cheio.xml")), importacao::LimiteArquivoXml));
    const importacao::TArquivoLido cheio = importacao::LeArquivoXml(pasta.filePath(QStringLiteral("cheio.xml")));
    EXPECT_TRUE(cheio.Lido()) << cheio.Motivo.toStdString();
    EXPECT_EQ(cheio.Dados.size(), importacao::LimiteArquivoXml);
}

// What is no regular file is refused with what it is; a FIFO without a
// writer does not hold the reader up.
TEST_F(LeituraDeArquivo, SoArquivoComumELido) {
    for (const EntradaNaoLida& e : EntradasNaoLidas()) {
        SCOPED_TRACE(e.nome);
        ASSERT_TRUE(e.cria(pasta));
        const importacao::TArquivoLido lido = importacao::LeArquivoXml(pasta.filePath(e.arquivo));
        EXPECT_EQ(lido.Motivo, e.porque(pasta));
        EXPECT_TRUE(lido.Dados.isEmpty());
    }
}

// A file that says it is empty but gives more (as the kernel's files do) is
// refused by what it is, named directly as through a link, and none of it
// is read, whatever the limit.
TEST_F(LeituraDeArquivo, ArquivoDoSistemaNaoELido) {
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/maps")).size(), 0);
    for (const qint64 limite : {importacao::LimiteArquivoXml, qint64{100}}) {
        const importacao::TArquivoLido lido = importacao::LeArquivoXml(QStringLiteral("/proc/self/maps"), limite);
        EXPECT_EQ(lido.Motivo, QStringLiteral("é um arquivo do sistema (de /proc ou /sys, cujo conteúdo é gerado ao "
                                              "ser lido), não um arquivo comum: não foi lido"))
            << limite;
        EXPECT_TRUE(lido.Dados.isEmpty());
    }
}

// The listing names every entry the imports walk, whatever it is, so that
// each one not read is named in the log.
TEST_F(LeituraDeArquivo, ListagemTrazTodaEntradaXml) {
    QStringList esperadas;
    for (const EntradaNaoLida& e : EntradasNaoLidas()) {
        ASSERT_TRUE(e.cria(pasta)) << e.nome;
        esperadas << e.arquivo;
    }
    grava(pasta.filePath(QStringLiteral("b.xml")), "<x/>");
    grava(pasta.filePath(QStringLiteral(".oculto.xml")), "<x/>");
    grava(pasta.filePath(QStringLiteral("c.txt")), "<x/>");
    esperadas << QStringLiteral("b.xml") << QStringLiteral(".oculto.xml");
    esperadas.sort();
    EXPECT_EQ(importacao::ArquivosXml(pasta.path()), esperadas);
}

// ---- the NF-e/NFC-e imports ----

struct Lado {
    const char* nome;
    TTipoImportacao tipo;
    QString sep;
    QString inicio;
    QString fimErros;
    Documento documento;
};

std::vector<Lado> lados() {
    Documento entrada;
    entrada.nNF = 7;
    Documento saida;
    saida.nNF = 7;
    saida.emitente = kLoja;
    saida.dest = kCliente;
    const QString fimEntrada = QStringLiteral("Processo concluido...XMLs entrada importado com erros");
    const QString fimSaida = QStringLiteral("Processo concluido...XMLs de Saída importado com erros");
    return {
        {"entrada", TTipoImportacao::Entrada, QStringLiteral(": "),
         QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de entrada"), fimEntrada, entrada},
        {"saida", TTipoImportacao::Saida, QStringLiteral(": "),
         QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de saída"), fimSaida, saida},
        {"saida_pis", TTipoImportacao::SaidaPis, QStringLiteral("- "),
         QStringLiteral("- Processo iniciado...Sped PIS/COFINS Importação XML de saída"), fimSaida, saida},
    };
}

// Each entry not read is named with why, the NF-e after it is stored and
// the end line and box count it as a file not imported; the memory the run
// takes stays far below what reading a device until the end would.
TEST(ImportacaoNFeEntradasNaoLidas, NomeadasEAProximaGravada) {
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
    testsupport::FirebirdTestDb banco;
    const qint64 picoAntes = testsupport::PeakResidentBytes();
    for (const Lado& l : lados()) {
        for (const EntradaNaoLida& e : EntradasNaoLidas()) {
            SCOPED_TRACE(std::string(l.nome) + " " + e.nome);
            ScriptedUI::current().reset();
            banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            QTemporaryDir tmp;
            const QDir pasta(tmp.path());
            ASSERT_TRUE(e.cria(pasta));
            grava(pasta.filePath(QStringLiteral("b.xml")), modelos.monta(l.documento));
            LogMemoria log;
            Registra(log, l.sep, TImportacaoNFe::LinhaInicial(l.tipo));
            TImportacaoNFe importacao(banco.db(), log);
            EXPECT_EQ(importacao.ImportaPasta(l.tipo, {1, kLoja}, pasta.path()), TResultadoImportacao::ComErros);
            const QString fim =
                l.fimErros +
                QStringLiteral(": 2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado");
            EXPECT_EQ(log.textos(), (QStringList{l.inicio,
                                                 l.sep + QStringLiteral("Erro na leitura do arquivo ") + e.arquivo +
                                                     QStringLiteral(": ") + e.porque(pasta),
                                                 kErros, l.sep + fim}));
            EXPECT_EQ(
                ScriptedUI::current().texts(),
                QStringList{fim + QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")});
            EXPECT_EQ(banco
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Numero = "
                                                 "'7'"))
                          .toInt(),
                      1);
            EXPECT_FALSE(log.gaugeVisivel);
        }
    }
    EXPECT_LT(testsupport::PeakResidentBytes() - picoAntes, 200 * kMB);
}

// ---- out of memory ----

// The import of a folder whose file after the first (after the cancellation
// of the first, with `comEvento`) needs more memory than the process may
// take: `confere` collects what differs from what is expected.
void ImportaSemMemoria(const Lado& l, bool comEvento) {
    const TTipoImportacao tipo = l.tipo;
    testsupport::ChildChecks confere;
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
    QTemporaryDir tmp;
    const QDir pasta(tmp.path());
    Documento a, c;
    a.nNF = 1;
    c.nNF = 3;
    if (tipo != TTipoImportacao::Entrada) {
        a.emitente = c.emitente = kLoja;
        a.dest = c.dest = kCliente;
    }
    grava(pasta.filePath(QStringLiteral("a.xml")), modelos.monta(a));
    if (comEvento)
        grava(pasta.filePath(QStringLiteral("b-cancela.xml")), eventoCancelamento(a));
    // within the cap, but more than the memory left
    const QString grande = QStringLiteral("b.xml");
    confere(CriaEsparso(pasta.filePath(grande), 60 * kMB), QStringLiteral("b.xml não foi criado"));
    grava(pasta.filePath(QStringLiteral("c.xml")), modelos.monta(c));

    LogMemoria log;
    Registra(log, l.sep, TImportacaoNFe::LinhaInicial(tipo));
    TImportacaoNFe importacao(banco.db(), log);
    TResultadoImportacao resultado{};
    {
        const testsupport::AddressSpaceLimit limite(40 * kMB);
        confere(limite.set(), QStringLiteral("o limite de memória não foi posto"));
        resultado = importacao.ImportaPasta(tipo, {1, kLoja}, pasta.path());
    }
    confere(resultado == TResultadoImportacao::Interrompida, QStringLiteral("resultado não é Interrompida"));
    const QString motivo = QStringLiteral(
        "memória insuficiente ao importar o arquivo b.xml: a importação parou aqui e os documentos gravados antes "
        "foram mantidos. Feche outros programas e importe a pasta de novo (os já gravados não se repetem).");
    QStringList linhas{l.inicio};
    QString fim;
    if (comEvento) {
        linhas << l.sep + QStringLiteral("NF-e cancelada: modelo 55, série 1, número 1, chave ") + chave(a) +
                      QStringLiteral(", emitida em 15/01/2024, passou a CANCELADA (se o mês já foi entregue, gere e "
                                     "entregue os arquivos dele de novo)");
        // a.xml and b-cancela.xml read of the folder's four
        fim = l.fimErros + QStringLiteral(": 2 de 4 arquivos da pasta lidos: 1 documento gravado, 0 já gravados, 1 "
                                          "arquivo de eventos aplicado, 0 arquivos não importados; eventos: 1 "
                                          "cancelamento aplicado");
    } else {
        // a.xml read of the folder's three
        fim = l.fimErros + QStringLiteral(": 1 de 3 arquivos da pasta lidos: 1 documento gravado, 0 já gravados, 0 "
                                          "arquivos não importados");
    }
    linhas << l.sep + QStringLiteral("Processo com erro: ") + motivo << kErros << l.sep + fim;
    confere(log.textos() == linhas, QStringLiteral("log: ") + log.textos().join(QLatin1Char('\n')));
    const QStringList caixas{fim + QLatin1Char('\n') + motivo};
    confere(ScriptedUI::current().texts() == caixas,
            QStringLiteral("caixas: ") + ScriptedUI::current().texts().join(QLatin1Char('\n')));
    confere(!log.gaugeVisivel, QStringLiteral("gauge visível"));
    const QString situacao = comEvento ? QStringLiteral("CANCELADA") : QStringLiteral("AUTORIZADA");
    confere(banco.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE Numero = '1' AND "
                                        "Situacao = ?"),
                         {situacao})
                    .toInt() == 1,
            QStringLiteral("a.xml não ficou gravado como ") + situacao);
    confere(banco.scalar(QStringLiteral("SELECT COUNT(*) FROM sped_nfe_nfce_nfse_importada")).toInt() == 1,
            QStringLiteral("gravou depois de b.xml"));

    // With memory again the folder is imported again: the store is free,
    // what was stored (and cancelled) is not repeated.
    QFile::remove(pasta.filePath(grande));
    LogMemoria outro;
    TImportacaoNFe denovo(banco.db(), outro);
    const TResultadoImportacao segundo = denovo.ImportaPasta(tipo, {1, kLoja}, pasta.path());
    confere(segundo == TResultadoImportacao::Sucesso && denovo.Gravados() == 1 &&
                denovo.Repetidos() == (comEvento ? 2 : 1) && denovo.Cancelados() == 0,
            QStringLiteral("segunda importação: ") + outro.textos().join(QLatin1Char('\n')));

    confere.Exit();
}

// Run in a child started afresh (not forked beside the database engine's
// threads), whose address space is bounded while it imports.
TEST(ImportacaoNFeSemMemoria, ParaComAContagemEMantemOGravado) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Lado& l : lados()) {
        SCOPED_TRACE(l.nome);
        EXPECT_EXIT(ImportaSemMemoria(l, false), ::testing::ExitedWithCode(0), "");
    }
}

// Out of memory after a file of events: the cancellation it read is applied
// before the import stops, and counted in the end line.
TEST(ImportacaoNFeSemMemoria, DepoisDeUmArquivoDeEventosAplicaOCancelamento) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Lado& l : lados()) {
        SCOPED_TRACE(l.nome);
        EXPECT_EXIT(ImportaSemMemoria(l, true), ::testing::ExitedWithCode(0), "");
    }
}

#endif

} // namespace
