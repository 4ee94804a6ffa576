// NF-e events in the folder imports: read only from the files' markup, applied
// only when they are the emitter's registered cancellation, every other one
// named with why; and the files over the size cap, named and passed over.

#include "nfeteste.h"

#include "generation/icms_ipi/importacaonfe.h"
#include "nfe/eventos.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace icms_ipi;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// ---- reading the events of a text ----

QString lido(const nfe::TEventoNFe& e) {
    // Flattens an event into one comparable row, key|type|cStat|author. An event without an author
    // keeps the final bar ("...|110111|135|") and one without a cStat shows 0, so a missing field
    // never shifts the others.
    return QStringList{e.chNFe, e.tpEvento, QString::number(e.cStat), e.Autor}.join(QLatin1Char('|'));
}

// The 44-digit key carries what the tests rely on: digits 7 to 20 are the emitter's CNPJ
// (33000167000101, the value the messages print for kFornecedorA), followed by model 55, series
// 001 and number 000000051.
const QString kChaveA = QStringLiteral("17240133000167000101550010000000511000000510");

// An event of kChaveA by its emitter, without the XML declaration.
QString procEvento(const char* tpEvento = "110111", const char* cStat = "135") {
    const QByteArray x = eventoCancelamento(kChaveA, kFornecedorA, tpEvento, cStat);
    // Cutting up to the root element lets the event be pasted into the middle of another text,
    // where an XML declaration would not be allowed.
    return QString::fromUtf8(x.mid(x.indexOf("<procEventoNFe")));
}

// The authority's answer on its own: it has no CNPJ or CPF, so the event read from it has an empty
// author. The type is fixed at 110111; only the key and the cStat vary.
QString retEvento(const QString& chave, const char* cStat) {
    return QStringLiteral("<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>%1</cStat><chNFe>%2</chNFe>"
                          "<tpEvento>110111</tpEvento></infEvento></retEvento>")
        .arg(QLatin1String(cStat), chave);
}

// Each case puts the same kind of event in a different place and compares the full list read.
// Event text in CDATA, in a comment, escaped, or nested inside infNFe has to give nothing, while a
// real event element beside or after the NF-e has to be found.
TEST(EventosDoTexto, SoAMarcacaoDoArquivo) {
    // The %1 sits in the item description, the free text where an emitter can write anything; each
    // case fills it with plain text, entities, or an event in disguise.
    const QString nfe = QStringLiteral("<nfeProc><NFe><infNFe Id=\"NFe1\"><det><prod><xProd>%1</xProd></prod></det>"
                                       "</infNFe></NFe></nfeProc>");
    const QString escapado =
        QString(procEvento()).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    // Key of another emitter (60746948000112) and number 52, so that a batch with two answers
    // shows each cStat staying with its own key.
    const QString chaveB = QStringLiteral("17240160746948000112550010000000521000000520");
    const QString doProprio = kChaveA + QStringLiteral("|110111|135|") + kFornecedorA;
    struct C {
        const char* nome;
        QString texto;
        QStringList eventos;
    };
    // Some rows go past well-formed XML. The \x01 and the undeclared &eacute; would stop a strict
    // parser before the event, and the last case is cut off inside a second document, yet the
    // event must still come out. In the batch case the outer cStat 128 belongs to the batch and
    // must not appear in either row. The prefix case turns "<cStat>" into "<n:cStat>" and then
    // repairs "<n:/cStat>" into "</n:cStat>".
    const C casos[] = {
        {"documento_proprio", procEvento(), {doProprio}},
        {"depois_da_nfe", nfe.arg(QStringLiteral("Arroz")) + procEvento(), {doProprio}},
        {"resposta_dentro_do_proc",
         QStringLiteral("<nfeProc><NFe/>") + retEvento(chaveB, "155") + "</nfeProc>",
         {chaveB + QStringLiteral("|110111|155|")}},
        {"lote_de_respostas",
         QStringLiteral("<retEnvEvento><cStat>128</cStat>") + retEvento(kChaveA, "135") + retEvento(chaveB, "573") +
             "</retEnvEvento>",
         {kChaveA + QStringLiteral("|110111|135|"), chaveB + QStringLiteral("|110111|573|")}},
        {"com_prefixo",
         QString(procEvento())
             .replace(u'<', QStringLiteral("<n:"))
             .replace(QStringLiteral("<n:/"), QStringLiteral("</n:")),
         {doProprio}},
        {"autor_cpf",
         QString(procEvento())
             .replace(QStringLiteral("<CNPJ>33000167000101</CNPJ>"), QStringLiteral("<CPF>12345678909</CPF>")),
         {kChaveA + QStringLiteral("|110111|135|12345678909")}},
        {"entidade_e_controle_antes",
         nfe.arg(QStringLiteral("Caf&eacute; \x01 &amp; p&atilde;o")) + "<!-- nota -->" + procEvento(),
         {doProprio}},
        {"em_cdata", nfe.arg(QStringLiteral("<![CDATA[") + procEvento() + QStringLiteral("]]>")), {}},
        {"escapado", nfe.arg(escapado), {}},
        {"em_comentario", QStringLiteral("<!--") + procEvento() + QStringLiteral("-->"), {}},
        {"dentro_da_nfe",
         nfe.arg(QString()).replace(QStringLiteral("</infNFe>"), procEvento() + QStringLiteral("</infNFe>")),
         {}},
        {"nfe_comum", nfe.arg(QStringLiteral("Evento de 110111 com cStat 135")), {}},
        {"cortado_depois_do_evento", procEvento() + QStringLiteral("<nfeProc><NFe><infNFe"), {doProprio}},
    };
    for (const C& c : casos) {
        QStringList eventos;
        for (const nfe::TEventoNFe& e : nfe::EventosDoTexto(c.texto))
            eventos << lido(e);
        // Comparing whole lists makes an extra event, a lost one or a changed order fail alike.
        EXPECT_EQ(eventos, c.eventos) << c.nome;
    }
}

// Checks the decision apart from the reading: MotivoSemCancelamento returns an empty string when
// the event cancels, otherwise the Portuguese reason that ends up in the import log.
TEST(EventosDoTexto, SoOCancelamentoRegistradoDoEmitenteCancela) {
    const QString cpf = QStringLiteral("12345678909");
    // An emitter with a CPF fills the key's 14-digit field with three zeros before the 11 digits:
    // 17, 2401, 000 + 12345678909. The comparison with the author has to allow for that padding,
    // or this cancellation would be refused.
    const QString chaveCpf = QStringLiteral("172401000") + cpf + QStringLiteral("550010000000511000000510");
    struct C {
        nfe::TEventoNFe evento;
        QString motivo; // empty: it cancels
    };
    // Fields follow the order key, type, cStat, author. The 210200 row comes from a party other
    // than the emitter, but the expected reason is its type, so the type is judged before the
    // author. A cStat of 0 means that none was found and has its own wording, unlike a real
    // refusal such as 573.
    const C casos[] = {
        {{kChaveA, QStringLiteral("110111"), 135, kFornecedorA}, {}},
        {{kChaveA, QStringLiteral("110112"), 155, kFornecedorA}, {}},
        {{kChaveA, QStringLiteral("110111"), 135, QString()}, {}}, // the authority's answer alone
        {{chaveCpf, QStringLiteral("110111"), 135, cpf}, {}},
        {{kChaveA, QStringLiteral("110110"), 135, kFornecedorA},
         QStringLiteral("o evento 110110 (carta de correção) não é um cancelamento")},
        {{kChaveA, QStringLiteral("210200"), 135, kLoja},
         QStringLiteral("o evento 210200 (confirmação da operação) não é um cancelamento")},
        {{kChaveA, QStringLiteral("110111"), 573, kFornecedorA},
         QStringLiteral("a SEFAZ não registrou o cancelamento (cStat 573)")},
        {{kChaveA, QStringLiteral("110111"), 0, kFornecedorA},
         QStringLiteral("o cancelamento não traz o registro da SEFAZ (sem cStat)")},
        {{kChaveA, QStringLiteral("110111"), 135, kFornecedorB},
         QStringLiteral("o autor do cancelamento (60746948000112) não é o emitente da NF-e (33000167000101)")},
        {{kChaveA, QStringLiteral("110111"), 135, cpf},
         QStringLiteral("o autor do cancelamento (12345678909) não é o emitente da NF-e (33000167000101)")},
    };
    for (const C& c : casos)
        EXPECT_EQ(nfe::MotivoSemCancelamento(c.evento), c.motivo) << lido(c.evento).toStdString();
}

// ---- the imports ----

const QString kSep = QStringLiteral(": ");

// Puts the log separator before a text, as the import does for most of its lines. The `inicio`
// texts already contain it and kErros starts with a dash instead, so neither goes through here.
QString E(const QString& t) {
    return kSep + t;
}

// Builds the line expected for an event that was read but not applied; the reason must match the
// text MotivoSemCancelamento gives, or the import's own one for an NF-e already cancelled.
QString naoAplicado(const char* arquivo, const Documento& d, const QString& motivo) {
    return E(QStringLiteral("Evento do arquivo %1 não aplicado - Chave: %2: %3")
                 .arg(QLatin1String(arquivo), chave(d), motivo));
}

// One side of the imports: its documents and its texts.
struct Lado {
    const char* nome;
    TTipoImportacao tipo;
    std::function<Documento(int)> documento; // a document of this import
    std::function<Documento(int)> recusado;  // one of the other direction
    QString outroAutor;                      // a party that is not the emitter
    // `inicio` is a complete line; the other three are only beginnings, completed with the counts
    // or with the refused document's key.
    QString inicio, fim, fimErros, recusa;
};

// The same cases run over both directions. For an entry the store is the recipient and for an exit
// the emitter, so `recusado` simply swaps in a document of the opposite role.
const Lado kLados[] = {
    {"entrada", TTipoImportacao::Entrada,
     [](int n) {
         return Documento{55, 1, n, kFornecedorA, kLoja};
     },
     [](int n) {
         return Documento{55, 1, n, kLoja, kCliente};
     },
     kFornecedorB, QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de entrada"),
     QStringLiteral("Processo concluido...XMLs entrada importado com sucesso: "),
     QStringLiteral("Processo concluido...XMLs entrada importado com erros: "),
     QStringLiteral("Atenção! NF-e/NFC-e de saída na importação de entrada - Chave: ")},
    {"saida", TTipoImportacao::Saida,
     [](int n) {
         return Documento{55, 1, n, kLoja, kCliente};
     },
     [](int n) {
         return Documento{55, 1, n, kFornecedorA, kLoja};
     },
     kCliente, QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de saída"),
     QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso: "),
     QStringLiteral("Processo concluido...XMLs de Saída importado com erros: "),
     QStringLiteral("Atenção! NF-e/NFC-e de entrada na importação de saída - Chave: ")},
};

const QString kErros = QStringLiteral("-Processo concluido com erros");

using Arquivos = std::vector<std::pair<const char*, QByteArray>>;

// A case: the folder imported before, then the folder under test, with the
// run's result and log, and the stored rows (number|situation) after it.
struct CasoImportacao {
    const char* nome;
    Arquivos antes, arquivos;
    TResultadoImportacao resultado;
    QStringList linhas;
    QStringList gravadas;
};

class EventosNaImportacao : public ::testing::Test {
protected:
    // The scripted UI is shared between tests, so messages left by an earlier one would otherwise
    // leak in.
    void SetUp() override { ScriptedUI::current().reset(); }

    // Rows come back as "51|AUTORIZADA". The fixed order by ID matters because the result is
    // compared as a list.
    QStringList gravadas() const {
        QSqlQuery q(banco.db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Numero, Situacao FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        return r;
    }

    // Runs one import over a temporary folder, which is deleted on return. The log is cleared
    // first and the opening line is written here, not by ImportaPasta, so the log then holds this
    // run alone, starting with `inicio`.
    TResultadoImportacao importa(TTipoImportacao tipo, const Arquivos& arquivos, LogMemoria& log) {
        QTemporaryDir dir;
        for (const auto& [nome, dados] : arquivos)
            grava(dir.filePath(QLatin1String(nome)), dados);
        log.LimpaLog();
        Registra(log, kSep, TImportacaoNFe::LinhaInicial(tipo));
        TImportacaoNFe importacao(banco.db(), log);
        return importacao.ImportaPasta(tipo, {1, kLoja}, dir.path());
    }

    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// The document with `texto` inside its item's description.
QByteArray naDescricao(QByteArray xml, const QByteArray& texto) {
    // Depends on the template holding exactly this description: with no match, replace returns the
    // XML unchanged and the case would pass without testing anything.
    return xml.replace("<xProd>Açúcar cristal 1kg</xProd>", "<xProd>Açúcar " + texto + "</xProd>");
}

QByteArray semDeclaracao(const QByteArray& x) {
    // Needs a text with a declaration. Without "?>" indexOf gives -1, and mid(1) would cut off the
    // first byte.
    return x.mid(x.indexOf("?>") + 2);
}

std::vector<CasoImportacao> casos(const Lado& l, const Modelos& m) {
    // Number 51 is stored beforehand, 52 and 53 are new, and 54 belongs to the other direction and
    // triggers the refusal.
    const Documento a = l.documento(51), b = l.documento(52), c = l.documento(53), fora = l.recusado(54);
    // This event cancels 51 but is hidden in the description of 52: if it were taken as markup, 51
    // would turn CANCELADA and the expected rows would differ.
    const QByteArray evento = semDeclaracao(eventoCancelamento(a));
    QByteArray escapado = evento;
    escapado.replace("<", "&lt;").replace(">", "&gt;");
    const auto fim = [&](const QString& inicio, const char* contagem) {
        return E(inicio + QString::fromUtf8(contagem));
    };
    const QString aut = QStringLiteral("|AUTORIZADA"), canc = QStringLiteral("|CANCELADA");
    // An event not applied is no error: the result stays Sucesso and the file adds nothing to "não
    // importados". Only the event for an NF-e already cancelled counts as "1 já gravado". In the
    // last case the file names set the order: the cancellation in 1-cancela.xml is kept, 2.xml
    // stops the run, 53 in 3.xml is not stored, and the log ends without a count line.
    return {
        {"cancelamento_em_cdata_na_descricao",
         {{"a.xml", m.monta(a)}},
         {{"b.xml", naDescricao(m.monta(b), "<![CDATA[" + evento + "]]>")}},
         TResultadoImportacao::Sucesso,
         {l.inicio, fim(l.fim, "1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {"51" + aut, "52" + aut}},
        {"cancelamento_escapado_na_descricao",
         {{"a.xml", m.monta(a)}},
         {{"b.xml", naDescricao(m.monta(b), escapado)}},
         TResultadoImportacao::Sucesso,
         {l.inicio, fim(l.fim, "1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {"51" + aut, "52" + aut}},
        {"autor_que_nao_e_o_emitente",
         {{"a.xml", m.monta(a)}},
         {{"c.xml", eventoCancelamento(chave(a), l.outroAutor)}},
         TResultadoImportacao::Sucesso,
         {l.inicio,
          naoAplicado("c.xml", a,
                      QStringLiteral("o autor do cancelamento (%1) não é o emitente da NF-e (%2)")
                          .arg(l.outroAutor, a.emitente)),
          fim(l.fim, "0 documentos gravados, 0 já gravados, 0 arquivos não importados")},
         {"51" + aut}},
        {"carta_de_correcao_e_cancelamento_recusado_ao_lado_da_nfe",
         {{"a.xml", m.monta(a)}},
         {{"c.xml", eventoCancelamento(a, "110110")},
          {"d.xml", m.monta(b) + "\n" + semDeclaracao(eventoCancelamento(b, "110111", "573"))}},
         TResultadoImportacao::Sucesso,
         {l.inicio,
          naoAplicado("c.xml", a, QStringLiteral("o evento 110110 (carta de correção) não é um cancelamento")),
          naoAplicado("d.xml", b, QStringLiteral("a SEFAZ não registrou o cancelamento (cStat 573)")),
          fim(l.fim, "1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {"51" + aut, "52" + aut}},
        {"nfe_ja_cancelada",
         {{"a.xml", m.monta(a)}, {"c.xml", eventoCancelamento(a)}},
         {{"c.xml", eventoCancelamento(a)}},
         TResultadoImportacao::Sucesso,
         {l.inicio, naoAplicado("c.xml", a, QStringLiteral("a NF-e já está cancelada")),
          fim(l.fim, "0 documentos gravados, 1 já gravado, 0 arquivos não importados")},
         {"51" + canc}},
        {"documento_recusado_depois_do_evento",
         {{"a.xml", m.monta(a)}},
         {{"1-cancela.xml", eventoCancelamento(a)}, {"2.xml", m.monta(fora)}, {"3.xml", m.monta(c)}},
         TResultadoImportacao::Recusada,
         {l.inicio,
          E(QStringLiteral("NF-e cancelada: modelo 55, série 1, número 51, chave %1, emitida em 15/01/2024, passou a "
                           "CANCELADA (se o mês já foi entregue, gere e entregue os arquivos dele de novo)")
                .arg(chave(a))),
          E(l.recusa + chave(fora)), kErros},
         {"51" + canc}},
    };
}

TEST_F(EventosNaImportacao, GravaERegistraCadaEvento) {
    for (const Lado& l : kLados) {
        for (const CasoImportacao& c : casos(l, modelos)) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            // All cases share one database within this test, so rows left by the previous case
            // would count as already stored.
            QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            LogMemoria log;
            importa(l.tipo, c.antes, log);
            ScriptedUI::current().messages.clear();
            // The first import may have raised this flag; lowering it makes the check below speak
            // only of the second run.
            log.abaMensagens = false;
            EXPECT_EQ(importa(l.tipo, c.arquivos, log), c.resultado);
            EXPECT_EQ(log.textos(), c.linhas);
            EXPECT_EQ(gravadas(), c.gravadas);
            // a line beside the start and end lines brings the message tab to the front
            EXPECT_EQ(log.abaMensagens, c.linhas.size() > 2);
            // The progress gauge must be hidden at the end of a refused run too.
            EXPECT_FALSE(log.gaugeVisivel);
        }
    }
}

// A file over the cap is named by its size before it is read, and the NF-e
// beside it is stored. A sparse file of 100 MB is made at once.
TEST_F(EventosNaImportacao, ArquivoAcimaDoLimiteNaoELido) {
    for (const Lado& l : kLados) {
        SCOPED_TRACE(l.nome);
        QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        QTemporaryDir dir;
        // Named to sort before b.xml, so that storing b.xml shows the run going on after the
        // oversized file.
        QFile grande(dir.filePath(QStringLiteral("a-grande.xml")));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        // The write returns the 9 bytes of "<nfeProc>", then the file grows to 104857600 bytes,
        // which the log shows as 100,0 MB: its MB is 1024 * 1024 bytes.
        ASSERT_TRUE(grande.write("<nfeProc>") == 9 && grande.resize(100LL * 1024 * 1024));
        grande.close();
        grava(dir.filePath(QStringLiteral("b.xml")), modelos.monta(l.documento(61)));
        LogMemoria log;
        Registra(log, kSep, TImportacaoNFe::LinhaInicial(l.tipo));
        // Built here instead of through importa() because Ignorados() is asked of the same object
        // after the run.
        TImportacaoNFe importacao(banco.db(), log);
        // ComErros differs from Recusada: the run reaches the end and still logs its counts after
        // the error line.
        EXPECT_EQ(importacao.ImportaPasta(l.tipo, {1, kLoja}, dir.path()), TResultadoImportacao::ComErros);
        EXPECT_EQ(log.textos(),
                  (QStringList{l.inicio,
                               E(QStringLiteral("Erro na leitura do arquivo a-grande.xml: o arquivo tem 100,0 MB, "
                                                "acima do limite de 64 MB de um XML: não foi lido")),
                               kErros,
                               E(l.fimErros + QStringLiteral("1 documento gravado, 0 já gravados, 1 arquivo não "
                                                             "importado"))}));
        EXPECT_EQ(importacao.Ignorados(), 1);
        EXPECT_EQ(gravadas(), QStringList{QStringLiteral("61|AUTORIZADA")});
    }
}

} // namespace
