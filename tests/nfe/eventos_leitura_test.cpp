// The events of a loaded text and the NF-e beside them: an event that names
// more than one author cancels nothing, and an NF-e written with a prefix, or
// with blanks in its end tags, is an NFe element (no event inside it is
// read) that the document list reads as the NF-e it is, or refuses naming
// the prefix.

#include "nfe/eventos.h"
#include "nfe/notasfiscais.h"
#include "platform/errors.h"

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

using namespace nfe;

namespace {

const QString kUri = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// The emitter, the model 55, series 1 and number 14 of the key, and its
// check digit (modulus 11): 0.
const QString kEmitente = QStringLiteral("33000167000101");
const QString kChave = QStringLiteral("17240133000167000101550010000000141000000140");
// Another NF-e: another emitter, number 19.
const QString kOutroEmitente = QStringLiteral("60746948000112");
const QString kOutraChave = QStringLiteral("17240160746948000112550010000000191000000190");

// A registered cancellation of `chave` whose infEvento holds `autores`
// (the author elements, as written) in place of its CNPJ.
QString cancelamento(const QString& chave, const QString& autores) {
    return QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"%1\"><evento versao=\"1.00\"><infEvento "
                          "Id=\"ID110111%2%4\"><cOrgao>17</cOrgao><tpAmb>1</tpAmb>%3<chNFe>%2</chNFe><tpEvento>110111"
                          "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
                          "</descEvento><nProt>117240000000001</nProt><xJust>Pedido cancelado pelo cliente</xJust>"
                          "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb>"
                          "<cStat>135</cStat><chNFe>%2</chNFe></infEvento></retEvento></procEventoNFe>")
        .arg(kUri, chave, autores, QStringLiteral("01"));
}

QString cancelamento(const QString& chave = kChave) {
    return cancelamento(chave, QStringLiteral("<CNPJ>") + EmitenteDaChave(chave) + QStringLiteral("</CNPJ>"));
}

// The NF-e of kChave inside its nfeProc with its protocol (status 100),
// every element under `p` (none: no prefix), declared for `uri` on the
// nfeProc.
QString nfeProc(const QString& p = {}, const QString& uri = kUri) {
    const QString x = p.isEmpty() ? QString() : p + QLatin1Char(':');
    const QString declaracao = p.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + p;
    return QStringLiteral("<%1nfeProc versao=\"4.00\" %2=\"%3\"><%1NFe><%1infNFe versao=\"4.00\" Id=\"NFe%4\"><%1ide>"
                          "<%1cUF>17</%1cUF><%1mod>55</%1mod><%1serie>1</%1serie><%1nNF>14</%1nNF></%1ide><%1emit>"
                          "<%1CNPJ>%5</%1CNPJ><%1xNome>Empresa</%1xNome></%1emit></%1infNFe></%1NFe><%1protNFe "
                          "versao=\"4.00\"><%1infProt><%1chNFe>%4</%1chNFe><%1cStat>100</%1cStat></%1infProt>"
                          "</%1protNFe></%1nfeProc>")
        .arg(x, declaracao, uri, kChave, kEmitente);
}

QString lido(const TEventoNFe& e) {
    return e.chNFe;
}

// Each combination of author elements: the one that is the emitter's
// cancels, any two or more cancel nothing, whichever comes first.
TEST(EventoComDoisAutores, NaoCancela) {
    const QString cnpj = QStringLiteral("<CNPJ>%1</CNPJ>");
    const QString cpf = QStringLiteral("<CPF>%1</CPF>");
    const QString fulano = QStringLiteral("12345678909");
    const QString dois = QStringLiteral("o cancelamento traz dois autores (CNPJ/CPF %1 e %2): não se sabe quem o fez");
    struct C {
        const char* nome;
        QString autores;
        QString motivo; // empty: it cancels
    };
    const C casos[] = {
        {"so_o_emitente", cnpj.arg(kEmitente), {}},
        {"cnpj_de_outro_e_o_do_emitente", cnpj.arg(kOutroEmitente) + cnpj.arg(kEmitente),
         dois.arg(kOutroEmitente, kEmitente)},
        {"cnpj_do_emitente_e_o_de_outro", cnpj.arg(kEmitente) + cnpj.arg(kOutroEmitente),
         dois.arg(kEmitente, kOutroEmitente)},
        {"o_cnpj_do_emitente_duas_vezes", cnpj.arg(kEmitente) + cnpj.arg(kEmitente), dois.arg(kEmitente, kEmitente)},
        {"dois_cpf", cpf.arg(fulano) + cpf.arg(QStringLiteral("98765432100")),
         dois.arg(fulano, QStringLiteral("98765432100"))},
        {"cpf_e_cnpj_do_emitente", cpf.arg(fulano) + cnpj.arg(kEmitente), dois.arg(fulano, kEmitente)},
        {"cnpj_do_emitente_e_cpf", cnpj.arg(kEmitente) + cpf.arg(fulano), dois.arg(kEmitente, fulano)},
        {"vazio_e_o_do_emitente", cnpj.arg(QString()) + cnpj.arg(kEmitente),
         dois.arg(QStringLiteral("vazio"), kEmitente)},
        {"tres", cnpj.arg(kOutroEmitente) + cpf.arg(fulano) + cnpj.arg(kEmitente),
         QStringLiteral("o cancelamento traz 3 autores (CNPJ/CPF %1, %2 e %3): não se sabe quem o fez")
             .arg(kOutroEmitente, fulano, kEmitente)},
    };
    for (const C& c : casos) {
        const QList<TEventoNFe> eventos = EventosDoTexto(cancelamento(kChave, c.autores));
        ASSERT_EQ(eventos.size(), 1) << c.nome;
        EXPECT_EQ(MotivoSemCancelamento(eventos.first()), c.motivo) << c.nome;
    }
}

// A prefixed NFe element, under any prefix and in an nfeProc under another
// one, is an NFe element: an event inside it is no event of the text; one
// beside it is.
TEST(EventosDoTexto, NFePrefixadaEElementoNFe) {
    const QString dentro = QStringLiteral("<%1:NFe xmlns:%1=\"%2\"><%1:infNFe Id=\"NFe%3\">%4</%1:infNFe></%1:NFe>");
    struct C {
        const char* nome;
        QString texto;
        QStringList eventos;
    };
    const C casos[] = {
        {"dentro_da_nfe_prefixada", dentro.arg(QStringLiteral("p"), kUri, kChave, cancelamento(kOutraChave)), {}},
        {"dentro_de_outro_prefixo", dentro.arg(QStringLiteral("ns2"), kUri, kChave, cancelamento(kOutraChave)), {}},
        {"dentro_de_prefixo_de_outro_namespace",
         dentro.arg(QStringLiteral("x"), QStringLiteral("urn:outro"), kChave, cancelamento(kOutraChave)),
         {}},
        {"no_proc_prefixado_dentro_da_nfe",
         QString(nfeProc(QStringLiteral("a")))
             .replace(QStringLiteral("</a:infNFe>"), cancelamento(kOutraChave) + QStringLiteral("</a:infNFe>")),
         {}},
        {"ao_lado_da_nfe_prefixada", nfeProc(QStringLiteral("p")) + cancelamento(kOutraChave), {kOutraChave}},
    };
    for (const C& c : casos) {
        QStringList eventos;
        for (const TEventoNFe& e : EventosDoTexto(c.texto))
            eventos << lido(e);
        EXPECT_EQ(eventos, c.eventos) << c.nome;
    }
}

// An NF-e written with a prefix declared for the NF-e namespace is read and
// kept as the NF-e it is, beside the events of the text; under a prefix of
// no NF-e namespace the list raises naming the prefix and keeps nothing of
// the text, not even its events.
TEST(NotasFiscais, NFePrefixada) {
    QString segundoPrefixo = nfeProc(QStringLiteral("a"));
    segundoPrefixo.replace(QStringLiteral("<a:NFe>"), QStringLiteral("<b:NFe xmlns:b=\"%1\">").arg(kUri))
        .replace(QStringLiteral("</a:NFe>"), QStringLiteral("</b:NFe>"))
        .replace(QStringLiteral("<a:infNFe"), QStringLiteral("<b:infNFe"))
        .replace(QStringLiteral("</a:infNFe>"), QStringLiteral("</b:infNFe>"));
    const QString assinatura = QStringLiteral("<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
                                              "<ds:SignatureValue>abc=</ds:SignatureValue></ds:Signature>");
    QString assinada = nfeProc(QStringLiteral("p"));
    assinada.replace(QStringLiteral("</p:NFe>"), assinatura + QStringLiteral("</p:NFe>"));
    // What the list keeps of it: the NF-e in the NF-e namespace without a prefix.
    const QString semPrefixo = nfeProc();
    struct C {
        const char* nome;
        QString texto;
        QString guardado;      // XMLOriginal after the declaration
        int cStatCancelamento; // the document's own cancellation
        QStringList eventos;
    };
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const C casos[] = {
        {"sem_prefixo", semPrefixo + cancelamento(kOutraChave), semPrefixo, 0, {kOutraChave}},
        {"ao_lado_do_cancelamento_de_outra_chave",
         nfeProc(QStringLiteral("p")) + cancelamento(kOutraChave),
         semPrefixo,
         0,
         {kOutraChave}},
        {"ao_lado_do_proprio_cancelamento", nfeProc(QStringLiteral("p")) + cancelamento(), semPrefixo, 135, {kChave}},
        {"declarado_com_apostrofos",
         QString(nfeProc(QStringLiteral("nfe"))).replace(QStringLiteral("\"") + kUri + "\"", "'" + kUri + "'"),
         semPrefixo,
         0,
         {}},
        {"nfe_sob_um_segundo_prefixo",
         segundoPrefixo,
         QString(semPrefixo).replace(QStringLiteral("<NFe>"), QStringLiteral("<NFe xmlns=\"%1\">").arg(kUri)),
         0,
         {}},
        {"assinatura_de_outro_prefixo_fica",
         assinada,
         QString(semPrefixo).replace(QStringLiteral("</NFe>"), assinatura + QStringLiteral("</NFe>")),
         0,
         {}},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFeComponente componente;
        TNotasFiscais& notas = componente.NotasFiscais;
        ASSERT_TRUE(notas.LoadFromString(c.texto.toUtf8()));
        ASSERT_EQ(notas.Count(), 1);
        const NotaFiscal& nota = *notas.GetItem(0);
        EXPECT_EQ(nota.NFe.infNFe.ID, QStringLiteral("NFe") + kChave);
        EXPECT_EQ(nota.NFe.Ide.nNF, 14);
        EXPECT_EQ(nota.NFe.Emit.CNPJCPF, kEmitente);
        EXPECT_EQ(nota.NFe.procNFe.cStat, 100);
        EXPECT_EQ(nota.NFe.cStatCancelamento, c.cStatCancelamento);
        EXPECT_EQ(QString::fromUtf8(nota.XMLOriginal), declaracao + c.guardado);
        QStringList eventos;
        for (const TEventoNFe& e : notas.Eventos())
            eventos << lido(e);
        EXPECT_EQ(eventos, c.eventos);
        // what is kept reads the same again
        TNFeComponente outro;
        ASSERT_TRUE(outro.NotasFiscais.LoadFromString(nota.XMLOriginal));
        EXPECT_EQ(outro.NotasFiscais.GetItem(0)->XMLOriginal, nota.XMLOriginal);
        EXPECT_EQ(outro.NotasFiscais.GetItem(0)->NFe.procNFe.cStat, 100);
    }
}

// An NF-e whose end tags hold blanks before their ">" (a space, a line
// break, a tab), under a prefix of the NF-e namespace too, is cut and read as
// the NF-e it is, kept with its end tags plain, beside the events of the
// text. Blanks inside comments, CDATA sections and character data stay.
TEST(NotasFiscais, FimDeElementoComBrancos) {
    const QString plano = nfeProc();
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const auto com = [](QString x, const QString& de, const QString& para) { return x.replace(de, para); };
    const QString comentario = QStringLiteral("<!-- </NFe > -->");
    const QString cdata = QStringLiteral("<xNome><![CDATA[A </b > B]]></xNome>");
    struct C {
        const char* nome;
        QString texto;
        QString guardado; // XMLOriginal after the declaration
    };
    const C casos[] = {
        {"espaco", com(plano, QStringLiteral("</NFe>"), QStringLiteral("</NFe >")), plano},
        {"quebra_de_linha", com(plano, QStringLiteral("</NFe>"), QStringLiteral("</NFe\n>")), plano},
        {"tabulacao_e_crlf", com(plano, QStringLiteral("</NFe>"), QStringLiteral("</NFe\t\r\n>")), plano},
        {"prefixo_da_nfe", com(nfeProc(QStringLiteral("p")), QStringLiteral("</p:NFe>"), QStringLiteral("</p:NFe >")),
         plano},
        {"todos_os_fins",
         QString(plano).replace(QRegularExpression(QStringLiteral("</([A-Za-z]+)>")), QStringLiteral("</\\1 >")),
         plano},
        {"comentario_e_cdata_ficam",
         com(com(plano, QStringLiteral("</NFe>"), comentario + QStringLiteral("</NFe\n>")),
             QStringLiteral("<xNome>Empresa</xNome>"), cdata),
         com(com(plano, QStringLiteral("</NFe>"), comentario + QStringLiteral("</NFe>")),
             QStringLiteral("<xNome>Empresa</xNome>"), cdata)},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFeComponente componente;
        TNotasFiscais& notas = componente.NotasFiscais;
        ASSERT_TRUE(notas.LoadFromString((c.texto + cancelamento(kOutraChave)).toUtf8()));
        ASSERT_EQ(notas.Count(), 1);
        const NotaFiscal& nota = *notas.GetItem(0);
        EXPECT_EQ(QString::fromUtf8(nota.XMLOriginal), declaracao + c.guardado);
        EXPECT_EQ(nota.NFe.infNFe.ID, QStringLiteral("NFe") + kChave);
        EXPECT_EQ(nota.NFe.Emit.CNPJCPF, kEmitente);
        EXPECT_EQ(nota.NFe.procNFe.cStat, 100);
        ASSERT_EQ(notas.Eventos().size(), 1);
        EXPECT_EQ(notas.Eventos().first().chNFe, kOutraChave);
    }
}

TEST(NotasFiscais, NFeSobPrefixoDesconhecidoERecusada) {
    QString duasVezes = nfeProc(QStringLiteral("p"));
    duasVezes.replace(QStringLiteral("<p:emit>"), QStringLiteral("<p:emit xmlns:p=\"urn:outro\">"));
    struct C {
        const char* nome;
        QString texto;
        QString erro;
    };
    const C casos[] = {
        {"prefixo_de_outro_namespace", nfeProc(QStringLiteral("x"), QStringLiteral("urn:outro")),
         QStringLiteral("a NF-e está escrita com o prefixo \"x\" (<x:nfeProc>), que é do namespace urn:outro e não do "
                        "da NF-e (%1): o arquivo não foi lido")
             .arg(kUri)},
        {"prefixo_nao_declarado",
         QString(nfeProc(QStringLiteral("x"))).remove(QStringLiteral(" xmlns:x=\"") + kUri + QLatin1Char('"')),
         QStringLiteral("a NF-e está escrita com o prefixo \"x\" (<x:nfeProc>), que o arquivo não declara: não se sabe "
                        "se é uma NF-e, e o arquivo não foi lido")},
        {"prefixo_declarado_para_dois_namespaces", duasVezes,
         QStringLiteral("o prefixo \"p\" é declarado com o namespace da NF-e (%1) e também com outro (urn:outro): não "
                        "se sabe quais elementos são da NF-e, e o arquivo não foi lido")
             .arg(kUri)},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFeComponente componente;
        TNotasFiscais& notas = componente.NotasFiscais;
        try {
            notas.LoadFromString((c.texto + cancelamento(kOutraChave)).toUtf8());
            ADD_FAILURE() << "não recusou";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), c.erro);
        }
        EXPECT_EQ(notas.Count(), 0);
        EXPECT_TRUE(notas.Eventos().isEmpty());
    }
}

} // namespace
