// What the NF-e reading gives the folder imports around events: a
// cancellation that names two authors cancels nothing; an NF-e written with
// a prefix, or whose end tag is spelled otherwise, is the file's own NF-e
// (stored), so that a cancellation of another key beside it acts on
// nothing; an event inside another fiscal document acts on nothing; and what
// one parse of a file tells the imports, whatever its comments and CDATA
// sections hold.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "nfe/chaveacesso.h"
#include "nfe/notasfiscais.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// One side of the imports: the emitter of its documents and one of its
// documents by number.
struct Lado {
    const char* nome;
    TTipoImportacao tipo;
    QString emitente, dest, outroAutor;
};

const Lado kLados[] = {
    {"entrada", TTipoImportacao::Entrada, kFornecedorA, kLoja, kFornecedorB},
    {"saida", TTipoImportacao::Saida, kLoja, kCliente, kCliente},
    {"saida_pis", TTipoImportacao::SaidaPis, kLoja, kCliente, kCliente},
};

Documento documento(const Lado& l, int nNF) {
    Documento d;
    d.nNF = nNF;
    d.emitente = l.emitente;
    d.dest = l.dest;
    return d;
}

QString sep(const Lado& l) {
    return l.tipo == TTipoImportacao::SaidaPis ? QStringLiteral("- ") : QStringLiteral(": ");
}

QByteArray semDeclaracao(const QByteArray& x) {
    return x.mid(x.indexOf("?>") + 2);
}

// The cancellation of `d` whose infEvento names `autores` as its CNPJ or
// CPF elements (each "CNPJ:digits" or "CPF:digits"), in this order.
QByteArray cancelamentoComAutores(const Documento& d, const QStringList& autores) {
    QByteArray elementos;
    for (const QString& a : autores) {
        const QByteArray tag = a.section(QLatin1Char(':'), 0, 0).toLatin1();
        elementos += "<" + tag + ">" + a.section(QLatin1Char(':'), 1).toLatin1() + "</" + tag + ">";
    }
    return eventoCancelamento(d).replace("<CNPJ>" + d.emitente.toLatin1() + "</CNPJ>", elementos);
}

// The document with its NFe element and everything inside it written under
// `prefixo`, declared on the NFe element for `uri` (the nfeProc and the
// protocol as they are).
QByteArray comNFePrefixada(QByteArray xml, const QByteArray& prefixo,
                           const QByteArray& uri = "http://www.portalfiscal.inf.br/nfe") {
    const qsizetype inicio = xml.indexOf("<NFe ");
    const qsizetype fim = xml.indexOf("</NFe>") + 6;
    QByteArray nfe = xml.mid(inicio, fim - inicio);
    nfe.replace("<", "<" + prefixo + ":").replace("<" + prefixo + ":/", "</" + prefixo + ":");
    nfe.replace("xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns:" + prefixo + "=\"" + uri + "\"");
    return xml.replace(inicio, fim - inicio, nfe);
}

class EventosNaLeitura : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    // number|situation of each stored row, in the order stored.
    QStringList gravadas() const { return nfeteste::Gravadas(banco.db()); }

    // The log lines of the import of `arquivos` (without date and time).
    QStringList importa(const Lado& l, const std::vector<std::pair<const char*, QByteArray>>& arquivos) {
        QTemporaryDir dir;
        for (const auto& [nome, dados] : arquivos)
            grava(dir.filePath(QLatin1String(nome)), dados);
        LogMemoria log;
        Registra(log, sep(l), TImportacaoNFe::LinhaInicial(l.tipo));
        TImportacaoNFe importacao(banco.db(), log);
        importacao.ImportaPasta(l.tipo, {1, kLoja}, dir.path());
        return log.textos();
    }

    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// A cancellation whose infEvento names two authors, the emitter among them,
// in a file of events alone: nothing is cancelled, the event is named with
// why.
TEST_F(EventosNaLeitura, CancelamentoComDoisAutoresNaoCancela) {
    for (const Lado& l : kLados) {
        const Documento a = documento(l, 14);
        struct C {
            const char* nome;
            QStringList autores;
            QString nomeados; // as the log names them
        };
        const C casos[] = {
            {"outro_e_depois_o_emitente",
             {QStringLiteral("CNPJ:") + l.outroAutor, QStringLiteral("CNPJ:") + a.emitente},
             l.outroAutor + QStringLiteral(" e ") + a.emitente},
            {"emitente_e_depois_outro",
             {QStringLiteral("CNPJ:") + a.emitente, QStringLiteral("CPF:12345678909")},
             a.emitente + QStringLiteral(" e 12345678909")},
        };
        for (const C& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            importa(l, {{"a.xml", modelos.monta(a)}});
            const QStringList linhas = importa(l, {{"c.xml", cancelamentoComAutores(a, c.autores)}});
            EXPECT_TRUE(linhas.contains(
                sep(l) + QStringLiteral("Evento do arquivo c.xml não aplicado - Chave: %1: o cancelamento traz dois "
                                        "autores (CNPJ/CPF %2): não se sabe quem o fez")
                             .arg(chave(a), c.nomeados)))
                << linhas.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(gravadas(), QStringList{QStringLiteral("14|AUTORIZADA")});
        }
    }
}

// A file whose NF-e is written with a prefix, beside the cancellation of
// another stored NF-e by that one's emitter: the file's NF-e is stored, the
// other stays authorised. Under a prefix of another namespace the file is
// named as not imported, and the other NF-e stays authorised too.
TEST_F(EventosNaLeitura, NFePrefixadaAoLadoDoCancelamentoDeOutraChave) {
    for (const Lado& l : kLados) {
        const Documento b = documento(l, 16), outro = documento(l, 3);
        const QByteArray evento = "\n" + semDeclaracao(eventoCancelamento(outro));
        struct C {
            const char* nome;
            QByteArray arquivo;
            QString linha;        // the log line that names the file or the event
            QStringList gravadas; // after the import
        };
        const C casos[] = {
            {"prefixo_da_nfe",
             comNFePrefixada(modelos.monta(b), "p") + evento,
             QStringLiteral("Evento do arquivo b.xml não aplicado - Chave: %1: a chave não é de nenhuma NF-e do "
                            "arquivo (um evento ao lado de uma NF-e só vale para ela)")
                 .arg(chave(outro)),
             {QStringLiteral("3|AUTORIZADA"), QStringLiteral("16|AUTORIZADA")}},
            {"prefixo_de_outro_namespace",
             comNFePrefixada(modelos.monta(b), "p", "urn:outro") + evento,
             QStringLiteral("Erro na leitura do arquivo b.xml: a NF-e está escrita com o prefixo \"p\" (<p:NFe>), que "
                            "é do namespace urn:outro e não do da NF-e (http://www.portalfiscal.inf.br/nfe): o "
                            "arquivo não foi lido"),
             {QStringLiteral("3|AUTORIZADA")}},
        };
        for (const C& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            importa(l, {{"o.xml", modelos.monta(outro)}});
            const QStringList linhas = importa(l, {{"b.xml", c.arquivo}});
            EXPECT_TRUE(linhas.contains(sep(l) + c.linha)) << linhas.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(gravadas(), c.gravadas);
        }
    }
}

// A file of one NF-e whose end tag is spelled with blanks, a line break, a
// tab or under the prefix of the NF-e namespace, and beside it the
// cancellation of another stored NF-e (another supplier's, in the received
// import) by that NF-e's own emitter: the file's NF-e is stored, and the
// other stays authorised, its event named as one of no NF-e of the file.
TEST_F(EventosNaLeitura, FimDaNFeEscritoDeOutraForma) {
    const auto respelha = [](QByteArray xml, const QByteArray& de, const QByteArray& para) {
        return xml.replace(de, para);
    };
    for (const Lado& l : kLados) {
        const Documento b = documento(l, 16);
        Documento outro = documento(l, 87);
        if (l.tipo == TTipoImportacao::Entrada)
            outro.emitente = l.outroAutor;
        const QByteArray nfe = modelos.monta(b);
        const QByteArray evento = "\n" + semDeclaracao(eventoCancelamento(outro));
        struct C {
            const char* nome;
            QByteArray arquivo;
        };
        const C casos[] = {
            {"branco", respelha(nfe, "</NFe>", "</NFe >")},
            {"quebra_de_linha", respelha(nfe, "</NFe>", "</NFe\n>")},
            {"tabulacao", respelha(nfe, "</NFe>", "</NFe\t>")},
            {"varios_brancos", respelha(nfe, "</NFe>", "</NFe \r\n\t >")},
            {"prefixo_da_nfe", respelha(comNFePrefixada(nfe, "p"), "</p:NFe>", "</p:NFe >")},
            {"fim_do_nfeProc", respelha(respelha(nfe, "</NFe>", "</NFe\n>"), "</nfeProc>", "</nfeProc\r\n>")},
            {"campos_tambem", respelha(respelha(nfe, "</NFe>", "</NFe >"), "</xNome>", "</xNome\t>")},
        };
        for (const C& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            importa(l, {{"o.xml", modelos.monta(outro)}});
            const QStringList linhas = importa(l, {{"b.xml", c.arquivo + evento}});
            const QString todas = linhas.join(QLatin1Char('\n'));
            EXPECT_TRUE(linhas.contains(
                sep(l) + QStringLiteral("Evento do arquivo b.xml não aplicado - Chave: %1: a chave não é de nenhuma "
                                        "NF-e do arquivo (um evento ao lado de uma NF-e só vale para ela)")
                             .arg(chave(outro))))
                << todas.toStdString();
            EXPECT_TRUE(linhas.last().contains(QStringLiteral(": 1 documento gravado, 0 já gravados")))
                << todas.toStdString();
            EXPECT_FALSE(todas.contains(QStringLiteral("NF-e cancelada"))) << todas.toStdString();
            EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("87|AUTORIZADA"), QStringLiteral("16|AUTORIZADA")}));
            // the stored NF-e reads again as itself, with its party's name
            QSqlQuery q(banco.db());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT XML, Razao_Social FROM sped_nfe_nfce_nfse_importada WHERE "
                                              "Numero = '16'")) &&
                        q.next());
            EXPECT_TRUE(q.value(0).toString().contains(QStringLiteral("</NFe>")));
            EXPECT_FALSE(q.value(1).toString().isEmpty());
        }
    }
}

// The tax authority's answer alone (it names no author) to the cancellation
// of a stored NF-e, in a file without NF-e: inside another fiscal document
// (a CT-e, an MDF-e, an NFS-e, known by the namespace of an element around
// it) it acts on nothing and is named; around it the event itself, the
// authority's answers, a SOAP envelope or a wrapper of the store's own, it
// cancels.
TEST_F(EventosNaLeitura, EventoDentroDeOutroDocumentoFiscal) {
    for (const Lado& l : kLados) {
        const Documento d = documento(l, 87);
        const QString resposta = retEvento(chave(d), "135");
        const QString comNamespace = QString(resposta).replace(
            QStringLiteral("<retEvento "), QStringLiteral("<retEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "));
        const QString proc = QString::fromUtf8(semDeclaracao(eventoCancelamento(d)));
        struct C {
            const char* nome;
            QString arquivo;
            QString documento; // the other fiscal document as the log names it; empty: the event cancels
        };
        const C casos[] = {
            {"observacao_de_um_cte",
             QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte "
                            "Id=\"CTe17240133000167000101570010000000871000000870\" versao=\"4.00\"><compl><xObs>") +
                 comNamespace + QStringLiteral("</xObs></compl></infCte></CTe></cteProc>"),
             QStringLiteral("um CT-e (<cteProc>)")},
            {"cte_com_prefixo",
             QStringLiteral("<c:CTe xmlns:c=\"http://www.portalfiscal.inf.br/cte\"><c:infCte versao=\"4.00\"><c:compl>"
                            "<c:xObs>") +
                 resposta + QStringLiteral("</c:xObs></c:compl></c:infCte></c:CTe>"),
             QStringLiteral("um CT-e (<c:CTe>)")},
            {"informacoes_de_um_mdfe",
             QStringLiteral("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe><infMDFe>"
                            "<infAdic><infCpl>") +
                 resposta + QStringLiteral("</infCpl></infAdic></infMDFe></MDFe></mdfeProc>"),
             QStringLiteral("um MDF-e (<mdfeProc>)")},
            {"anexos_de_uma_nfse",
             QStringLiteral("<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse versao=\"2.02\"><InfNfse "
                            "Id=\"nfse87\"><Numero>87</Numero><Anexos>") +
                 comNamespace + QStringLiteral("</Anexos></InfNfse></Nfse></CompNfse>"),
             QStringLiteral("uma NFS-e (<CompNfse>)")},
            {"nfse_nacional",
             QStringLiteral("<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infNFSe "
                            "Id=\"NFS1\"><xOutInf>") +
                 resposta + QStringLiteral("</xOutInf></infNFSe></NFSe>"),
             QStringLiteral("uma NFS-e (<NFSe>)")},
            {"sozinha", resposta, {}},
            {"lote_de_respostas",
             QStringLiteral("<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1"
                            "</idLote><cStat>128</cStat>") +
                 resposta + QStringLiteral("</retEnvEvento>"),
             {}},
            {"consulta_da_situacao",
             QStringLiteral("<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><cStat>101"
                            "</cStat><chNFe>") +
                 chave(d) + QStringLiteral("</chNFe>") + proc + QStringLiteral("</retConsSitNFe>"),
             {}},
            {"envelope_soap",
             QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                            "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\">") +
                 comNamespace + QStringLiteral("</nfeResultMsg></soap:Body></soap:Envelope>"),
             {}},
            {"embrulho_da_loja",
             QStringLiteral("<lote><eventos>") + resposta + QStringLiteral("</eventos></lote>"),
             {}},
            // an element of another namespace inside the CT-e does not take
            // the event out of it
            {"namespace_de_outro_dentro_do_cte",
             QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\"><anexo xmlns=\"urn:loja\">") +
                 resposta + QStringLiteral("</anexo></cteProc>"),
             QStringLiteral("um CT-e (<cteProc>)")},
        };
        for (const C& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            importa(l, {{"a.xml", modelos.monta(d)}});
            const QStringList linhas =
                importa(l, {{"c.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + c.arquivo.toUtf8()}});
            const QString todas = linhas.join(QLatin1Char('\n'));
            if (c.documento.isEmpty()) {
                EXPECT_EQ(linhas.filter(QStringLiteral("NF-e cancelada: ")).size(), 1) << todas.toStdString();
                EXPECT_EQ(gravadas(), QStringList{QStringLiteral("87|CANCELADA")});
                continue;
            }
            EXPECT_EQ(linhas.mid(1, 2),
                      (QStringList{sep(l) + QStringLiteral("Evento do arquivo c.xml não aplicado - Chave: %1: o evento "
                                                           "está dentro de outro documento fiscal, %2: não vale para "
                                                           "nenhuma NF-e")
                                                .arg(chave(d), c.documento),
                                   sep(l) + QStringLiteral("Arquivo c.xml não aplicado: o arquivo só traz um evento, "
                                                           "que não foi aplicado")}))
                << todas.toStdString();
            EXPECT_EQ(gravadas(), QStringList{QStringLiteral("87|AUTORIZADA")});
        }
    }
}

// A file the imports do not take is named for what it holds: an NFS-e that
// "Importar XML NFS-e" reads, an access key without the "NFe" in front of it
// in the Id, an Id that is no key.
TEST_F(EventosNaLeitura, ArquivoNomeadoPeloQueContem) {
    const QString nfse = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse "
        "versao=\"2.02\"><InfNfse Id=\"nfse87\"><Numero>87</Numero><CodigoVerificacao>ABC</CodigoVerificacao>"
        "<DataEmissao>2024-01-15T10:20:30-03:00</DataEmissao><ValoresNfse><BaseCalculo>100.00</BaseCalculo>"
        "</ValoresNfse><PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>%1</Cnpj></CpfCnpj>"
        "</IdentificacaoPrestador><RazaoSocial>Prestadora</RazaoSocial></PrestadorServico></InfNfse></Nfse>"
        "</CompNfse>");
    const Lado& l = kLados[0];
    const Documento d = documento(l, 87);
    QByteArray semPrefixo = modelos.monta(d);
    semPrefixo.replace("Id=\"NFe", "Id=\"");
    QByteArray teste = modelos.monta(d);
    teste.replace("Id=\"NFe" + chave(d).toLatin1(), "Id=\"NFeTest");
    struct C {
        const char* nome;
        QByteArray arquivo;
        QString motivo;
    };
    const C casos[] = {
        {"nfse", nfse.arg(kLoja).toUtf8(),
         QStringLiteral("o arquivo é de NFS-e, e não de NF-e: importe-o com \"Importar XML NFS-e\"")},
        // a municipal portal's list: two answers one after the other
        {"nfse_seguidas", (nfse.arg(kLoja) + QStringLiteral("\r\n") + nfse.arg(kLoja).replace("87", "88")).toUtf8(),
         QStringLiteral("o arquivo é de NFS-e, e não de NF-e: importe-o com \"Importar XML NFS-e\"")},
        {"nfse_sem_InfNfse", "<?xml version=\"1.0\"?><CompNfse><Nfse/></CompNfse>",
         QStringLiteral("o arquivo não contém NF-e")},
        {"outro_xml", "<?xml version=\"1.0\"?><pedido><numero>87</numero></pedido>",
         QStringLiteral("o arquivo não contém NF-e")},
        {"chave_sem_prefixo", semPrefixo,
         QStringLiteral("o atributo Id do documento (%1) não começa com o prefixo \"NFe\": o Id de uma NF-e é \"NFe\" "
                        "seguido dos 44 caracteres da chave de acesso")
             .arg(chave(d))},
        {"id_que_nao_e_chave", teste,
         QStringLiteral("o atributo Id do documento (NFeTest) não é uma chave de acesso: o Id de uma NF-e é \"NFe\" "
                        "seguido dos 44 caracteres da chave de acesso")},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        const QStringList linhas = importa(l, {{"x.xml", c.arquivo}});
        EXPECT_TRUE(linhas.contains(sep(l) + QStringLiteral("Erro na leitura do arquivo x.xml: ") + c.motivo))
            << linhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(gravadas().isEmpty());
    }
}

// ---- one parse of each file ----
//
// What one parse of a file tells the three imports: an event inside another
// fiscal document (an NFS-e in any namespace, an NFCom, an NF3e, a BP-e) acts
// on nothing; comments, processing instructions and CDATA sections are never
// an NF-e, nor cut one, nor give the NF-e after them its data; an
// event at the root, in the authority's answers, a SOAP envelope or a wrapper
// of no namespace cancels; the end tags spelled as the imports take them
// store the NF-e as the plain file does.

const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// What becomes of NF-e 87 (stored before) and of the file c.xml.
enum class Efeito {
    Intocada, // an event inside another document: named, 87 stays authorised
    Cancela,  // 87 cancelled, one line naming it
    Grava88,  // the file's NF-e 88 stored, its XML that of the plain file
    // the file's NF-e 88 stored with its own key, number and value, though
    // NF-e 99 (77,00) stands before it in a comment, a processing
    // instruction or a CDATA section; its XML that of the plain file, its
    // own element alone
    Grava88SemOQueVemAntes,
    NaoLido, // the file named with why it is not imported, nothing stored
};

struct Caso {
    const char* nome;
    Efeito efeito;
    QString texto; // Intocada: the other document as the log names it; NaoLido: why
};

const Caso kCasos[] = {
    {"nfse_sem_namespace", Efeito::Intocada, QStringLiteral("uma NFS-e (<CompNfse>)")},
    {"nfse_ginfes", Efeito::Intocada, QStringLiteral("uma NFS-e (<ns3:ConsultarNfseResposta>)")},
    {"nfse_betha", Efeito::Intocada, QStringLiteral("uma NFS-e (<ConsultarNfseResposta>)")},
    {"nfcom", Efeito::Intocada, QStringLiteral("uma NFCom (<nfcomProc>)")},
    {"nf3e", Efeito::Intocada, QStringLiteral("uma NF3e (<nf3eProc>)")},
    {"bpe", Efeito::Intocada, QStringLiteral("um BP-e (<bpeProc>)")},
    {"comentario_com_fim_antes_do_cancelamento", Efeito::Cancela, {}},
    {"cdata_com_fim_no_xJust", Efeito::Cancela, {}},
    {"resposta_soap", Efeito::Cancela, {}},
    {"consulta_da_situacao", Efeito::Cancela, {}},
    {"embrulho_sem_namespace", Efeito::Cancela, {}},
    {"nfe_seguida_de_comentario_com_fim", Efeito::Grava88, {}},
    {"fim_com_branco", Efeito::Grava88, {}},
    {"fim_com_quebra_de_linha", Efeito::Grava88, {}},
    {"fim_com_tabulacao", Efeito::Grava88, {}},
    {"fim_com_varios_brancos", Efeito::Grava88, {}},
    {"fim_com_prefixo", Efeito::Grava88, {}},
    {"nfe_comentada_antes_da_nfe", Efeito::Grava88SemOQueVemAntes, {}},
    {"nfe_em_instrucao_antes_da_nfe", Efeito::Grava88SemOQueVemAntes, {}},
    {"nfe_em_cdata_antes_da_nfe", Efeito::Grava88SemOQueVemAntes, {}},
    {"so_o_inicio_da_nfe_comentado_antes", Efeito::Grava88SemOQueVemAntes, {}},
    {"nfe_so_em_comentario", Efeito::NaoLido, QStringLiteral("o arquivo não contém NF-e")},
    {"nfe_so_em_cdata", Efeito::NaoLido, QStringLiteral("o arquivo não contém NF-e")},
    // a comment alone is no XML document: it has no element
    {"so_um_comentario_com_a_nfe", Efeito::NaoLido, QStringLiteral("XML malformado")},
};

// What a case of Grava88SemOQueVemAntes puts before NF-e 88 in the file,
// right after its declaration, for the side's NF-e 99 (`outra`); the file
// ends after NF-e 88 as `depois` says.
QByteArray oQueVemAntes(const char* nome, const QByteArray& outra, QByteArray* depois = nullptr) {
    const QString n = QLatin1String(nome);
    const QByteArray semDecl = semDeclaracao(outra);
    if (n == u"nfe_comentada_antes_da_nfe")
        return "<!-- " + semDecl + " -->\n";
    if (n == u"nfe_em_instrucao_antes_da_nfe")
        return "<?anexo " + semDecl + "?>\n";
    if (n == u"so_o_inicio_da_nfe_comentado_antes")
        return "<!-- " + semDecl.left(semDecl.indexOf("<ide>")) + " -->\n";
    if (depois)
        *depois = "</lote>";
    return "<lote><anexo><![CDATA[" + semDecl + "]]></anexo>";
}

// The file c.xml of a case, for the side's NF-e 87 (`d`), 88 (`nova`) and
// 99 (`outra`).
QByteArray arquivo(const char* nome, const Documento& d, const QByteArray& nova, const QByteArray& outra) {
    const QString n = QLatin1String(nome);
    const QByteArray resposta = retEvento(chave(d), "135").toUtf8();
    const QByteArray comNamespace =
        QByteArray(resposta).replace("<retEvento ", "<retEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" ");
    const QByteArray proc = semDeclaracao(eventoCancelamento(d));
    // an NFS-e of the ABRASF layout as "Importar XML NFS-e" reads it, the
    // answer in its attachments; `ns` its namespace declarations, `p` the
    // prefix of its elements
    const auto nfse = [&](const QByteArray& raiz, const QByteArray& ns, const QByteArray& p) {
        return "<" + raiz + ns + "><" + p + "ListaNfse><" + p + "CompNfse><" + p + "Nfse versao=\"2.02\"><" + p +
               "InfNfse Id=\"nfse87\"><" + p + "Numero>87</" + p + "Numero><" + p + "CodigoVerificacao>ABC</" + p +
               "CodigoVerificacao><" + p + "DataEmissao>2024-01-15T10:20:30-03:00</" + p + "DataEmissao><" + p +
               "Anexos>" + resposta + "</" + p + "Anexos></" + p + "InfNfse></" + p + "Nfse></" + p + "CompNfse></" +
               p + "ListaNfse></" + raiz + ">";
    };
    const auto portal = [&](const QByteArray& proc, const QByteArray& ns, const QByteArray& doc) {
        return "<" + proc + " xmlns=\"http://www.portalfiscal.inf.br/" + ns + "\" versao=\"1.00\"><" + doc +
               "><infAdic><infCpl>" + comNamespace + "</infCpl></infAdic></" + doc + "></" + proc + ">";
    };
    const auto respelha = [&](const QByteArray& de, const QByteArray& para) {
        return QByteArray(nova).replace(de, para);
    };
    if (n == u"nfse_sem_namespace")
        return kDeclaracao +
               "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"nfse87\"><Numero>87</Numero>"
               "<CodigoVerificacao>ABC</CodigoVerificacao><Anexos>" +
               resposta + "</Anexos></InfNfse></Nfse></CompNfse>";
    if (n == u"nfse_ginfes")
        return kDeclaracao + nfse("ns3:ConsultarNfseResposta",
                                  " xmlns:ns3=\"http://www.ginfes.com.br/servico_consultar_nfse_resposta_v03.xsd\"",
                                  "ns3:");
    if (n == u"nfse_betha")
        return kDeclaracao +
               nfse("ConsultarNfseResposta", " xmlns=\"http://www.betha.com.br/e-nota-contribuinte-ws\"", "");
    if (n == u"nfcom")
        return kDeclaracao + portal("nfcomProc", "nfcom", "NFCom");
    if (n == u"nf3e")
        return kDeclaracao + portal("nf3eProc", "nf3e", "NF3e");
    if (n == u"bpe")
        return kDeclaracao + portal("bpeProc", "bpe", "BPe");
    if (n == u"comentario_com_fim_antes_do_cancelamento")
        return kDeclaracao + "<!-- a NF-e termina em </NFe> -->" + proc;
    if (n == u"cdata_com_fim_no_xJust")
        return kDeclaracao + QByteArray(proc).replace("<xJust>Pedido cancelado pelo cliente</xJust>",
                                                      "<xJust><![CDATA[Devolvida: </NFe> cancelada]]></xJust>");
    if (n == u"resposta_soap")
        return kDeclaracao +
               "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
               "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\"><retEnvEvento "
               "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><cStat>128</cStat>" +
               resposta + "</retEnvEvento></nfeResultMsg></soap:Body></soap:Envelope>";
    if (n == u"consulta_da_situacao")
        return kDeclaracao +
               "<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><cStat>101</cStat>"
               "<chNFe>" +
               chave(d).toLatin1() + "</chNFe>" + proc + "</retConsSitNFe>";
    if (n == u"embrulho_sem_namespace")
        return kDeclaracao + "<arquivo><eventos>" + proc + "</eventos></arquivo>";
    if (n == u"nfe_seguida_de_comentario_com_fim")
        return nova + "\n<!-- </NFe> -->";
    if (n == u"fim_com_branco")
        return respelha("</NFe>", "</NFe >");
    if (n == u"fim_com_quebra_de_linha")
        return respelha("</NFe>", "</NFe\n>");
    if (n == u"fim_com_tabulacao")
        return respelha("</NFe>", "</NFe\t>");
    if (n == u"fim_com_varios_brancos")
        return respelha("</NFe>", "</NFe \r\n\t >");
    if (n == u"fim_com_prefixo")
        return comNFePrefixada(nova, "p").replace("</p:NFe>", "</p:NFe >");
    if (n.endsWith(u"_antes_da_nfe") || n.endsWith(u"_antes")) {
        QByteArray depois;
        const QByteArray antes = oQueVemAntes(nome, outra, &depois);
        const qsizetype fimDecl = nova.indexOf("?>") + 2;
        return nova.left(fimDecl) + antes + nova.mid(fimDecl) + depois;
    }
    if (n == u"nfe_so_em_comentario")
        return kDeclaracao + "<anexo><!--" + semDeclaracao(nova) + "--></anexo>";
    if (n == u"so_um_comentario_com_a_nfe")
        return kDeclaracao + "<!--" + semDeclaracao(nova) + "-->";
    return kDeclaracao + "<anexo><![CDATA[" + semDeclaracao(nova) + "]]></anexo>";
}

struct Parametro {
    const Lado* lado;
    const Caso* caso;
};

void PrintTo(const Parametro& p, std::ostream* os) {
    *os << p.lado->nome << ' ' << p.caso->nome;
}

std::vector<Parametro> parametros() {
    std::vector<Parametro> r;
    for (const Lado& l : kLados)
        for (const Caso& c : kCasos)
            r.push_back({&l, &c});
    return r;
}

// One file of a case imported after NF-e 87, on each side.
class LeituraUnica : public EventosNaLeitura, public ::testing::WithParamInterface<Parametro> {
protected:
    QString xmlGuardado(int numero) {
        QSqlQuery q(banco.db());
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Numero = ?")));
        q.addBindValue(QString::number(numero));
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toString();
    }
};

TEST_P(LeituraUnica, OArquivoEOQueSuaMarcacaoDiz) {
    const Lado& l = *GetParam().lado;
    const Caso& c = *GetParam().caso;
    const Documento d = documento(l, 87);
    const QByteArray nova = modelos.monta(documento(l, 88));
    Documento d99 = documento(l, 99);
    d99.vNF = QStringLiteral("77.00");
    const QByteArray outra = modelos.monta(d99);
    importa(l, {{"a.xml", modelos.monta(d)}});
    const QStringList linhas = importa(l, {{"c.xml", arquivo(c.nome, d, nova, outra)}});
    const std::string todas = linhas.join(QLatin1Char('\n')).toStdString();
    switch (c.efeito) {
    case Efeito::Intocada:
        EXPECT_EQ(linhas.mid(1, 2),
                  (QStringList{sep(l) + QStringLiteral("Evento do arquivo c.xml não aplicado - Chave: %1: o evento "
                                                       "está dentro de outro documento fiscal, %2: não vale para "
                                                       "nenhuma NF-e")
                                            .arg(chave(d), c.texto),
                               sep(l) + QStringLiteral("Arquivo c.xml não aplicado: o arquivo só traz um evento, que "
                                                       "não foi aplicado")}))
            << todas;
        EXPECT_EQ(gravadas(), QStringList{QStringLiteral("87|AUTORIZADA")});
        break;
    case Efeito::Cancela:
        EXPECT_EQ(linhas.filter(QStringLiteral("NF-e cancelada: ")).size(), 1) << todas;
        EXPECT_TRUE(linhas.last().contains(QStringLiteral("1 arquivo de eventos aplicado"))) << todas;
        EXPECT_EQ(gravadas(), QStringList{QStringLiteral("87|CANCELADA")});
        break;
    case Efeito::Grava88: {
        EXPECT_TRUE(linhas.last().contains(QStringLiteral(": 1 documento gravado, 0 já gravados, 0 arquivos não "
                                                          "importados")))
            << todas;
        EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("87|AUTORIZADA"), QStringLiteral("88|AUTORIZADA")}));
        // stored as the plain file stores it: from its root to its end tag
        const QString guardado = xmlGuardado(88);
        banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        importa(l, {{"n.xml", nova}});
        EXPECT_EQ(guardado, xmlGuardado(88));
        EXPECT_TRUE(guardado.endsWith(QStringLiteral("</nfeProc>"))) << guardado.right(40).toStdString();
        break;
    }
    case Efeito::Grava88SemOQueVemAntes: {
        EXPECT_TRUE(linhas.last().contains(QStringLiteral(": 1 documento gravado, 0 já gravados, 0 arquivos não "
                                                          "importados")))
            << todas;
        EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("87|AUTORIZADA"), QStringLiteral("88|AUTORIZADA")}));
        QSqlQuery q(banco.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Valor FROM sped_nfe_nfce_nfse_importada WHERE Numero = '88'")) &&
                    q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 10.0); // 88's vNF, not 99's 77.00
        // the row's emitter, model, series and number (characters 7-34 of the
        // key), by which a second key for its number is found, are 88's
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Documento FROM sped_nfe_nfce_nfse_importada WHERE Numero = '88'")) &&
                    q.next());
        EXPECT_EQ(q.value(0).toString(), chave(documento(l, 88)).mid(6, 28));
        // stored as its own element, as the plain file stores it: what
        // stands before 88 is none of its text; read again (as the
        // generations read it), it is NF-e 88 under its own key
        const QString guardado = xmlGuardado(88);
        nfe::TNFeComponente lido;
        ASSERT_TRUE(lido.NotasFiscais.LoadFromString(guardado.toUtf8()));
        ASSERT_EQ(lido.NotasFiscais.Count(), 1);
        EXPECT_EQ(nfe::ChaveDoDocumento(lido.NotasFiscais[0]->NFe), chave(documento(l, 88)));
        EXPECT_EQ(lido.NotasFiscais[0]->NFe.Ide.nNF, 88);
        banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        importa(l, {{"n.xml", nova}});
        EXPECT_EQ(guardado, xmlGuardado(88));
        EXPECT_FALSE(guardado.contains(QString::fromUtf8(oQueVemAntes(c.nome, outra)).trimmed()));
        break;
    }
    case Efeito::NaoLido:
        EXPECT_TRUE(linhas.contains(sep(l) + QStringLiteral("Erro na leitura do arquivo c.xml: ") + c.texto)) << todas;
        EXPECT_EQ(gravadas(), QStringList{QStringLiteral("87|AUTORIZADA")});
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Arquivos, LeituraUnica, ::testing::ValuesIn(parametros()),
                         [](const ::testing::TestParamInfo<Parametro>& info) {
                             return std::string(info.param.lado->nome) + "_" + info.param.caso->nome;
                         });

} // namespace
