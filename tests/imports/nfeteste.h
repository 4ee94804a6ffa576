#pragma once

// Small NF-e/NFC-e documents for the import tests and the benchmark, built
// from the fixture templates in fixtures/.

#include "imports/importacaonfe.h"
#include "imports/logimportacao.h"
#include "nfe/chaveacesso.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace nfeteste {

inline const QString kLoja = QStringLiteral("11222333000181"); // the demo store
inline const QString kFornecedorA = QStringLiteral("33000167000101");
inline const QString kFornecedorB = QStringLiteral("60746948000112");
inline const QString kCliente = QStringLiteral("07526557000100");

struct Documento {
    int mod = 55;
    int serie = 1;
    int nNF = 1;
    QString emitente = kFornecedorA;
    QString dest = kLoja; // 14 digits CNPJ, 11 CPF, empty: no recipient
    int tpNF = 1;         // 0 entry, 1 exit
    int cStat = 100;      // 0: no protocol
    QString vNF = QStringLiteral("10.00");
    int cNF = -1; // the key's code; -1: the number's last eight digits
};

inline QByteArray leFixture(const QString& pastaFixtures, const char* nome) {
    QFile f(pastaFixtures + QLatin1Char('/') + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture ausente: " + f.fileName().toStdString());
    return f.readAll().trimmed();
}

// The document's access key, with its check digit (an alphanumeric CNPJ's
// letters count in it, each its code minus 48).
inline QString chave(const Documento& d) {
    const QString semDigito =
        QStringLiteral("172401") + d.emitente.rightJustified(14, QLatin1Char('0')) +
        QString::number(d.mod).rightJustified(2, QLatin1Char('0')) +
        QString::number(d.serie).rightJustified(3, QLatin1Char('0')) +
        QString::number(d.nNF).rightJustified(9, QLatin1Char('0')) + QStringLiteral("1") +
        QString::number(d.cNF < 0 ? d.nNF % 100000000 : d.cNF).rightJustified(8, QLatin1Char('0'));
    return semDigito + QString::number(std::max(nfe::DigitoChave(semDigito), 0));
}

// A cancellation event of the NF-e of a key (110112: an NFC-e's
// cancellation by substitution), alone in its file.
inline QByteArray eventoCancelamento(const QString& chaveNFe, const QString& emitente,
                                     const QByteArray& tpEvento = "110111", const QByteArray& cStat = "135") {
    const QByteArray ch = chaveNFe.toLatin1();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\"><infEvento Id=\"ID" +
           tpEvento + ch + "01\"><cOrgao>17</cOrgao><tpAmb>1</tpAmb><CNPJ>" + emitente.toLatin1() + "</CNPJ><chNFe>" +
           ch + "</chNFe><dhEvento>2024-01-16T09:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
           "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>"
           "Cancelamento</descEvento><nProt>317240000000001</nProt><xJust>Pedido cancelado pelo cliente</xJust></"
           "detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>" +
           cStat + "</cStat><chNFe>" + ch + "</chNFe></infEvento></retEvento></procEventoNFe>";
}

inline QByteArray eventoCancelamento(const Documento& d, const QByteArray& tpEvento = "110111",
                                     const QByteArray& cStat = "135") {
    return eventoCancelamento(chave(d), d.emitente, tpEvento, cStat);
}

// The tax authority's answer to the cancellation of a key, alone (it names
// no author), without a namespace.
inline QString retEvento(const QString& chaveNFe, const char* cStat) {
    return QStringLiteral("<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>%1</cStat><chNFe>%2</chNFe>"
                          "<tpEvento>110111</tpEvento></infEvento></retEvento>")
        .arg(QLatin1String(cStat), chaveNFe);
}

// A request to void numbers `ini` to `fin` of a series and the tax
// authority's answer to it, in one procInutNFe (`resposta` false: the
// request alone, inutNFe).
struct Inutilizacao {
    QString cnpj = kLoja;
    int mod = 65;
    int serie = 1;
    int ini = 3003;
    int fin = 3005;
    int cStat = 102;
    QString xMotivo = QStringLiteral("Inutilizacao de numero homologado");
    QString dhRecbto = QStringLiteral("2022-03-10T09:15:00-03:00");
    bool resposta = true;
};

inline QByteArray infInut(const Inutilizacao& i) {
    return "<cUF>17</cUF><ano>" + i.dhRecbto.mid(2, 2).toLatin1() + "</ano><CNPJ>" + i.cnpj.toLatin1() +
           "</CNPJ><mod>" + QByteArray::number(i.mod) + "</mod><serie>" + QByteArray::number(i.serie) +
           "</serie><nNFIni>" + QByteArray::number(i.ini) + "</nNFIni><nNFFin>" + QByteArray::number(i.fin) +
           "</nNFFin>";
}

// The answer alone (retInutNFe), as the web service gives it.
inline QByteArray retInutNFe(const Inutilizacao& i) {
    return "<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut><tpAmb>1</tpAmb>"
           "<verAplic>TO-1.0</verAplic><cStat>" +
           QByteArray::number(i.cStat) + "</cStat><xMotivo>" + i.xMotivo.toLatin1() + "</xMotivo>" + infInut(i) +
           "<dhRecbto>" + i.dhRecbto.toLatin1() + "</dhRecbto><nProt>117220000000010</nProt></infInut></retInutNFe>";
}

// The file of the request and its answer, as the issuing system keeps it.
inline QByteArray inutilizacao(const Inutilizacao& i) {
    const QByteArray id =
        "ID17" + i.dhRecbto.mid(2, 2).toLatin1() + i.cnpj.toLatin1() +
        QByteArray::number(i.mod).rightJustified(2, '0') + QByteArray::number(i.serie).rightJustified(3, '0') +
        QByteArray::number(i.ini).rightJustified(9, '0') + QByteArray::number(i.fin).rightJustified(9, '0');
    const QByteArray pedido = "<inutNFe versao=\"4.00\"" +
                              QByteArray(i.resposta ? "" : " xmlns=\"http://www.portalfiscal.inf.br/nfe\"") +
                              "><infInut Id=\"" + id + "\"><tpAmb>1</tpAmb><xServ>INUTILIZAR</xServ>" + infInut(i) +
                              "<xJust>Numeracao pulada pelo sistema do caixa</xJust></infInut></inutNFe>";
    QByteArray corpo = pedido;
    if (i.resposta) {
        QByteArray resposta = retInutNFe(i);
        resposta.replace(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "");
        corpo = "<procInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + pedido + resposta +
                "</procInutNFe>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo;
}

inline QString nomeDe(const QString& cnpj) {
    return QStringLiteral("Empresa ") + cnpj.left(4) + QStringLiteral(" Ltda");
}

class Modelos {
public:
    explicit Modelos(const QString& pastaFixtures)
        : m_nfe(leFixture(pastaFixtures, "nfe_modelo.xml")), m_dest(leFixture(pastaFixtures, "dest.xml")),
          m_prot(leFixture(pastaFixtures, "prot.xml")) {}

    QByteArray monta(const Documento& d) const {
        const QByteArray ch = chave(d).toLatin1();
        QByteArray dest;
        if (!d.dest.isEmpty()) {
            dest = m_dest;
            dest.replace("{XDEST}", nomeDe(d.dest).toLatin1());
            if (d.dest.size() == 11)
                dest.replace("<CNPJ>{DEST}</CNPJ>", "<CPF>" + d.dest.toLatin1() + "</CPF>");
            dest.replace("{DEST}", d.dest.toLatin1());
        }
        QByteArray prot;
        if (d.cStat != 0) {
            prot = m_prot;
            prot.replace("{CHAVE}", ch).replace("{CSTAT}", QByteArray::number(d.cStat));
        }
        QByteArray x = m_nfe;
        x.replace("{DEST}", dest).replace("{PROT}", prot).replace("{CHAVE}", ch);
        x.replace("{CNF}", ch.mid(35, 8)).replace("{CDV}", ch.right(1));
        x.replace("{MOD}", QByteArray::number(d.mod)).replace("{SERIE}", QByteArray::number(d.serie));
        x.replace("{NNF}", QByteArray::number(d.nNF)).replace("{TPNF}", QByteArray::number(d.tpNF));
        x.replace("{EMIT}", d.emitente.toLatin1()).replace("{XEMIT}", nomeDe(d.emitente).toLatin1());
        x.replace("{VUN}", d.vNF.toLatin1()).replace("{VNF}", d.vNF.toLatin1());
        return x;
    }

private:
    QByteArray m_nfe, m_dest, m_prot;
};

// A document's XML with the name of party `cnpj` replaced by `nome`.
inline QByteArray comNome(QByteArray xml, const QString& cnpj, const QByteArray& nome) {
    return xml.replace("<xNome>" + nomeDe(cnpj).toLatin1() + "</xNome>", "<xNome>" + nome + "</xNome>");
}

// The documents in one file, as a lot of them comes from a supplier's portal:
// one declaration, a <lote> element, and each document without its own.
inline QByteArray emLote(const std::vector<QByteArray>& documentos) {
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lote>";
    for (const QByteArray& d : documentos)
        r += '\n' + d.mid(d.startsWith("<?xml") ? d.indexOf("?>") + 2 : 0).trimmed();
    return r + "\n</lote>\n";
}

inline void grava(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
        throw std::runtime_error("não gravou " + caminho.toStdString());
}

// The log and gauge of a window, kept in memory.
class LogMemoria : public importacao::TLogImportacao {
public:
    void LimpaLog() override { linhas.clear(); }
    void AdicionaLinha(const QString& linha) override { linhas << linha; }
    int LinhasLog() const override { return static_cast<int>(linhas.size()); }
    void MostraAbaMensagens() override { abaMensagens = true; }
    void MostraProgresso(int maximo) override {
        gaugeVisivel = true;
        gaugeMaximo = maximo;
        gaugePosicao = 0;
    }
    void AmpliaProgresso(int mais) override { gaugeMaximo += mais; }
    void AvancaProgresso() override { ++gaugePosicao; }
    void EscondeProgresso() override { gaugeVisivel = false; }
    void ProcessaEventos() override { ++eventos; }

    // The lines without their date and time.
    QStringList textos() const {
        const int n = static_cast<int>(importacao::LinhaLog(QString(), QString()).size());
        QStringList r;
        for (const QString& l : linhas)
            r << l.mid(n);
        return r;
    }

    QStringList linhas;
    bool abaMensagens = false;
    bool gaugeVisivel = false;
    int gaugeMaximo = -1;
    int gaugePosicao = 0;
    int eventos = 0;
};

// The files of a folder: name and bytes.
using ArquivosDaPasta = std::vector<std::pair<const char*, QByteArray>>;

// Imports a folder of `arquivos` into store `loja` (of CNPJ `cnpjLoja`) as
// the walk alone does, the log emptied and given the start line first.
inline importacao::TResultadoImportacao ImportaArquivos(const QSqlDatabase& db, importacao::TTipoImportacao tipo,
                                                        const ArquivosDaPasta& arquivos, LogMemoria& log, int loja = 1,
                                                        const QString& cnpjLoja = kLoja) {
    QTemporaryDir dir;
    for (const auto& [nome, dados] : arquivos)
        grava(dir.filePath(QLatin1String(nome)), dados);
    log.LimpaLog();
    importacao::Registra(log, importacao::TImportacaoNFe::Separador(tipo),
                         importacao::TImportacaoNFe::LinhaInicial(tipo));
    return importacao::TImportacaoNFe(db, log).ImportaPasta(tipo, {loja, cnpjLoja}, dir.path());
}

// One of the three NF-e imports as the tests meet it: its documents, one of
// the other direction, and its texts (the start line as the log holds it,
// after the date and time).
struct LadoDaImportacao {
    const char* nome;
    importacao::TTipoImportacao tipo;
    std::function<Documento(int)> documento; // a document of this import
    std::function<Documento(int)> recusado;  // one of the other direction
    QString outroAutor;                      // a party that is not the emitter
    QString inicio, fim, fimErros, recusa;
};

inline const LadoDaImportacao kLadoEntrada{
    "entrada",
    importacao::TTipoImportacao::Entrada,
    [](int n) {
        return Documento{55, 1, n, kFornecedorA, kLoja};
    },
    [](int n) {
        return Documento{55, 1, n, kLoja, kCliente};
    },
    kFornecedorB,
    QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de entrada"),
    QStringLiteral("Processo concluido...XMLs entrada importado com sucesso: "),
    QStringLiteral("Processo concluido...XMLs entrada importado com erros: "),
    QStringLiteral("Atenção! NF-e/NFC-e de saída na importação de entrada - Chave: ")};
inline const LadoDaImportacao kLadoSaida{
    "saida",
    importacao::TTipoImportacao::Saida,
    [](int n) {
        return Documento{55, 1, n, kLoja, kCliente};
    },
    [](int n) {
        return Documento{55, 1, n, kFornecedorA, kLoja};
    },
    kCliente,
    QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de saída"),
    QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso: "),
    QStringLiteral("Processo concluido...XMLs de Saída importado com erros: "),
    QStringLiteral("Atenção! NF-e/NFC-e de entrada na importação de saída - Chave: ")};
// The issued import of the EFD-Contribuições window: the issued import's
// documents and texts, its log lines after "- ".
inline const LadoDaImportacao kLadoSaidaPis{
    "saida_pis",
    importacao::TTipoImportacao::SaidaPis,
    kLadoSaida.documento,
    kLadoSaida.recusado,
    kCliente,
    QStringLiteral("- Processo iniciado...Sped PIS/COFINS Importação XML de saída"),
    kLadoSaida.fim,
    kLadoSaida.fimErros,
    kLadoSaida.recusa};

// The end line of a walk that a refused document stopped, before its counts:
// "Processo encerrado com erros... " and the command's name of the start line.
inline QString Encerrado(const LadoDaImportacao& l) {
    return QStringLiteral("Processo encerrado com erros... ") +
           l.inicio.mid(l.inicio.indexOf(QStringLiteral("...")) + 3).trimmed();
}

// number|situation of each stored row, in the order stored.
inline QStringList Gravadas(const QSqlDatabase& db) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Numero, Situacao FROM sped_nfe_nfce_nfse_importada ORDER BY ID")));
    QStringList r;
    while (q.next())
        r << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return r;
}

} // namespace nfeteste
