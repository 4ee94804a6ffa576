// What one parse of a file tells the three NF-e imports: an event inside
// another fiscal document (an NFS-e in any namespace, an NFCom, an NF3e, a
// BP-e) acts on nothing; comments and CDATA sections are never an NF-e nor
// cut one; an event at the root, in the authority's answers, a SOAP envelope
// or a wrapper of no namespace cancels; the end tags spelled as the imports
// take them store the NF-e as the plain file does.

#include "nfeteste.h"

#include "generation/icms_ipi/importacaonfe.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace icms_ipi;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

struct Lado {
    const char* nome;
    TTipoImportacao tipo;
    QString emitente, dest;
};

const Lado kLados[] = {
    {"entrada", TTipoImportacao::Entrada, kFornecedorA, kLoja},
    {"saida", TTipoImportacao::Saida, kLoja, kCliente},
    {"saida_pis", TTipoImportacao::SaidaPis, kLoja, kCliente},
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

const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// What becomes of NF-e 87 (stored before) and of the file c.xml.
enum class Efeito {
    Intocada, // an event inside another document: named, 87 stays authorised
    Cancela,  // 87 cancelled, one line naming it
    Grava88,  // the file's NF-e 88 stored, its XML that of the plain file
    NaoLido,  // the file named with why it is not imported, nothing stored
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
    {"nfe_so_em_comentario", Efeito::NaoLido, QStringLiteral("o arquivo não contém NF-e")},
    {"nfe_so_em_cdata", Efeito::NaoLido, QStringLiteral("o arquivo não contém NF-e")},
    // a comment alone is no XML document: it has no element
    {"so_um_comentario_com_a_nfe", Efeito::NaoLido, QStringLiteral("XML malformado")},
};

// The document with its NFe element and everything inside it written under
// the prefix "p", declared on the NFe element for the NF-e namespace.
QByteArray comNFePrefixada(QByteArray xml) {
    const qsizetype inicio = xml.indexOf("<NFe ");
    const qsizetype fim = xml.indexOf("</NFe>") + 6;
    QByteArray nfe = xml.mid(inicio, fim - inicio);
    nfe.replace("<", "<p:").replace("<p:/", "</p:");
    nfe.replace("xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns:p=\"http://www.portalfiscal.inf.br/nfe\"");
    return xml.replace(inicio, fim - inicio, nfe);
}

// The file c.xml of a case, for the side's NF-e 87 (`d`) and 88 (`nova`).
QByteArray arquivo(const char* nome, const Documento& d, const QByteArray& nova) {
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
        return comNFePrefixada(nova).replace("</p:NFe>", "</p:NFe >");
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

class LeituraUnica : public ::testing::TestWithParam<Parametro> {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }

    // The log lines of the import of one file (without date and time).
    QStringList importa(const Lado& l, const char* nome, const QByteArray& dados) {
        QTemporaryDir dir;
        grava(dir.filePath(QLatin1String(nome)), dados);
        LogMemoria log;
        Registra(log, sep(l), TImportacaoNFe::LinhaInicial(l.tipo));
        TImportacaoNFe importacao(banco.db(), log);
        importacao.ImportaPasta(l.tipo, {1, kLoja}, dir.path());
        return log.textos();
    }

    QString xmlGuardado(int numero) {
        QSqlQuery q(banco.db());
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE Numero = ?")));
        q.addBindValue(QString::number(numero));
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toString();
    }

    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

TEST_P(LeituraUnica, OArquivoEOQueSuaMarcacaoDiz) {
    const Lado& l = *GetParam().lado;
    const Caso& c = *GetParam().caso;
    const Documento d = documento(l, 87);
    const QByteArray nova = modelos.monta(documento(l, 88));
    importa(l, "a.xml", modelos.monta(d));
    const QStringList linhas = importa(l, "c.xml", arquivo(c.nome, d, nova));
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
        EXPECT_EQ(Gravadas(banco.db()), QStringList{QStringLiteral("87|AUTORIZADA")});
        break;
    case Efeito::Cancela:
        EXPECT_EQ(linhas.filter(QStringLiteral("NF-e cancelada: ")).size(), 1) << todas;
        EXPECT_TRUE(linhas.last().contains(QStringLiteral("1 arquivo de eventos aplicado"))) << todas;
        EXPECT_EQ(Gravadas(banco.db()), QStringList{QStringLiteral("87|CANCELADA")});
        break;
    case Efeito::Grava88: {
        EXPECT_TRUE(linhas.last().contains(QStringLiteral(": 1 documento gravado, 0 já gravados, 0 arquivos não "
                                                          "importados")))
            << todas;
        EXPECT_EQ(Gravadas(banco.db()),
                  (QStringList{QStringLiteral("87|AUTORIZADA"), QStringLiteral("88|AUTORIZADA")}));
        // stored as the plain file stores it: from its root to its end tag
        const QString guardado = xmlGuardado(88);
        banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        importa(l, "n.xml", nova);
        EXPECT_EQ(guardado, xmlGuardado(88));
        EXPECT_TRUE(guardado.endsWith(QStringLiteral("</nfeProc>"))) << guardado.right(40).toStdString();
        break;
    }
    case Efeito::NaoLido:
        EXPECT_TRUE(linhas.contains(sep(l) + QStringLiteral("Erro na leitura do arquivo c.xml: ") + c.texto)) << todas;
        EXPECT_EQ(Gravadas(banco.db()), QStringList{QStringLiteral("87|AUTORIZADA")});
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Arquivos, LeituraUnica, ::testing::ValuesIn(parametros()),
                         [](const ::testing::TestParamInfo<Parametro>& info) {
                             return std::string(info.param.lado->nome) + "_" + info.param.caso->nome;
                         });

} // namespace
