// The month's stored documents, read once per run: one query over the
// period in ID order, each text parsed by the reader it needs, and what the
// blocks take from it kept in plain records. Which block reads a row is
// decided by the database in the same query, with the comparisons each
// block's own filter made, so that every block sees the rows it always saw,
// in the same order.

#include "geracao_pis_cofins.h"
#include "leitordocumento.h"

#include "generation/comum/consultas.h"
#include "generation/comum/leituraadiante.h"
#include "generation/comum/linhadomes.h"
#include "generation/comum/participante.h"
#include "imports/tabelaimportada.h"
#include "nfe/chavexml.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "nfse/configuranfse.h"
#include "nfse/nfse_model.h"
#include "nfse/nfsex.h"
#include "platform/consulta.h"
#include "platform/funcoes.h"

#include <QHash>
#include <QSqlQuery>

namespace pis_cofins {

namespace {

const QString kModeloNFSe = QStringLiteral("98");

// What the records take from a product's description, for the descriptions
// already seen in the run: a product's description repeats from document to
// document.
struct TDescricaoLida {
    QString Digitos;   // geracao::DigitosDescricao
    QString Descricao; // TGeracaoPisCofins::TextoCampo
};
using TDescricoesLidas = QHash<QString, TDescricaoLida>;

TNFeLida NFeLida(const nfe::TNFe& NFe, TDescricoesLidas& descricoes) {
    TNFeLida l;
    l.Modelo = NFe.Ide.modelo;
    l.Serie = NFe.Ide.serie;
    l.Numero = NFe.Ide.nNF;
    l.Chave = geracao::ChaveNFe(NFe);
    l.Emitente = NFe.Emit.CNPJCPF;
    l.Destinatario = NFe.Dest.CNPJCPF;
    l.Itens.reserve(static_cast<std::size_t>(NFe.Det.Count()));
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(i);
        const auto& prod = det.Prod;
        TItemLido item;
        item.nItem = prod.nItem;
        item.cProd = prod.cProd;
        item.xProd = prod.xProd;
        item.cEAN = prod.cEAN;
        item.uCom = prod.uCom;
        item.Unidade = prod.uCom.toUpper();
        item.CodigoBarras = geracao::CodigoDeBarras(prod.cEAN);
        item.NCM = prod.NCM;
        auto d = descricoes.constFind(prod.xProd);
        if (d == descricoes.constEnd())
            d = descricoes.insert(prod.xProd,
                                  {geracao::DigitosDescricao(prod.xProd), TGeracaoPisCofins::TextoCampo(prod.xProd)});
        item.Digitos = d->Digitos;
        item.Descricao = d->Descricao;
        item.Codigo = TGeracaoPisCofins::CodigoItemDosDigitos(prod.cProd, item.Digitos);
        item.CFOP = prod.CFOP;
        item.CfopDeDevolucao = CfopDevolucao(prod.CFOP);
        item.CstPis = det.Imposto.PIS.CST;
        item.CstCofins = det.Imposto.COFINS.CST;
        item.CodigoPis = nfe::CSTPISToStr(item.CstPis);
        item.CodigoCofins = nfe::CSTCOFINSToStr(item.CstCofins);
        item.vProd = prod.vProd;
        item.vDesc = prod.vDesc;
        item.BaseCredito = BaseDeCredito(det);
        item.vBCPis = det.Imposto.PIS.vBC;
        item.pPIS = det.Imposto.PIS.pPIS;
        item.vBCCofins = det.Imposto.COFINS.vBC;
        item.pCOFINS = det.Imposto.COFINS.pCOFINS;
        item.SemReceita = ItemSemReceita(NFe, prod.CFOP);
        l.Itens.push_back(std::move(item));
    }
    return l;
}

TNFSeLida NFSeLida(const nfse::TNFSe& n) {
    TNFSeLida l;
    l.Receita = ReceitaDaNFSe(n);
    l.Numero = n.Numero;
    l.DataEmissao = n.DataEmissao;
    l.ValorIss = n.ValoresNfse.ValorIss;
    l.CodigoTomador = TGeracaoPisCofins::CodigoTomador(n);
    l.CodigoItemServico = TGeracaoPisCofins::CodigoItemServico(n);
    l.Discriminacao = TGeracaoPisCofins::TextoCampo(n.Servico.Discriminacao);
    // A taker abroad keeps its country (none when the document gives none)
    // and has no CNPJ/CPF nor municipality. A taker in Brazil is in its
    // address's municipality, else in the one where the service was rendered.
    const auto& t = n.Tomador;
    const bool exterior = ExportacaoDeServicos(n) && t.IdentificacaoTomador.CpfCnpj.trimmed().isEmpty();
    l.CnpjCpfTomador = exterior ? QString() : t.IdentificacaoTomador.CpfCnpj.trimmed();
    l.NomeTomador = TGeracaoPisCofins::TextoCampo(t.RazaoSocial);
    if (exterior) {
        l.PaisTomador = t.Endereco.CodigoPais != 1058 ? t.Endereco.CodigoPais : 0;
    } else {
        l.PaisTomador = 1058;
        for (const int m : {t.Endereco.CodigoMunicipio.trimmed().toInt(), n.Servico.CodigoMunicipio.trimmed().toInt(),
                            n.Servico.MunicipioIncidencia})
            if (l.MunicipioTomador == 0 && geracao::MunicipioBrasileiro(m))
                l.MunicipioTomador = m;
    }
    l.IETomador = t.IdentificacaoTomador.InscricaoEstadual;
    l.EnderecoTomador = TGeracaoPisCofins::TextoCampo(t.Endereco.Endereco);
    l.NumeroTomador = platform::CopyReverse(t.Endereco.Numero, 1, 7);
    l.BairroTomador = TGeracaoPisCofins::TextoCampo(t.Endereco.Bairro);
    return l;
}

// Which blocks read a row of the month's query, one bit each, in a single
// column (LeDocumentos).
enum : int { Emitida = 1, Anulada = 2, BlocoC = 4, BlocoA = 8, Venda = 16, Compra = 32 };
using geracao::ColunaMarcas;
using geracao::ColunaModelo;

bool LidaComoNFSe(const QList<QVariant>& v) {
    return v.at(ColunaModelo).toString().trimmed() == kModeloNFSe || (v.at(ColunaMarcas).toInt() & BlocoA) != 0;
}
bool LidaComoNFe(const QList<QVariant>& v) {
    return v.at(ColunaModelo).toString().trimmed() != kModeloNFSe || (v.at(ColunaMarcas).toInt() & BlocoC) != 0;
}

// Loads a stored NFS-e text into the emptied list of `componente` and gives
// its first document; a text that cannot be read or holds no NFS-e raises
// EDocumentoGeracao naming the row.
const nfse::TNFSe& CarregaNFSe(nfse::TNFSeX& componente, const QVariant& xml, const QString& numero) {
    nfse::TNotasFiscais& lista = componente.NotasFiscais();
    lista.Clear();
    const QString texto = xml.isNull() ? QString() : importacao::TextoDaColuna(xml);
    const QString documento = QStringLiteral("NFS-e número %1").arg(numero.trimmed());
    try {
        lista.LoadFromString(texto);
    } catch (const std::exception& e) {
        throw ETextoXmlIlegivel(QStringLiteral("Documento %1: o XML armazenado não pôde ser lido (%2). Importe o XML "
                                               "do documento novamente.")
                                    .arg(documento, geracao::CausaDoErro(e)));
    }
    if (lista.Count() == 0)
        throw ETextoXmlIlegivel(QStringLiteral("Documento %1: o XML armazenado está vazio, cortado ou não contém "
                                               "NFS-e. Importe o XML do documento novamente.")
                                    .arg(documento));
    return lista[0]->NFSe;
}

// The reader of a reading thread: an NFS-e component of its own, set up at
// its first NFS-e as the run's is (a set-up that raises leaves none, and the
// next NFS-e sets one up again), and its own descriptions read.
class TLeitorDocumento {
public:
    explicit TLeitorDocumento(const nfse::TAjustesNFSe& ajustes) : m_ajustes(ajustes) {}

    TLeituraDoDocumento Le(const QList<QVariant>& v, const nfe::TNotasFiscais* lista) {
        TLeituraDoDocumento l;
        if (LidaComoNFSe(v)) {
            if (!m_nfse) {
                auto componente = std::make_unique<nfse::TNFSeX>();
                nfse::ConfiguraNFSe(*componente, m_ajustes);
                m_nfse = std::move(componente);
            }
            try {
                l.NFSe =
                    NFSeLida(CarregaNFSe(*m_nfse, v.at(geracao::ColunaXml), v.at(geracao::ColunaNumero).toString()));
            } catch (const EDocumentoGeracao& e) {
                l.ErroNFSe = e.message();
            }
        }
        if (lista && lista->Count() > 0) {
            l.NFe.reserve(static_cast<std::size_t>(lista->Count()));
            for (int i = 0; i < lista->Count(); ++i)
                l.NFe.push_back(NFeLida(lista->GetItem(i)->NFe, m_descricoes));
        }
        return l;
    }

private:
    const nfse::TAjustesNFSe& m_ajustes;
    std::unique_ptr<nfse::TNFSeX> m_nfse;
    TDescricoesLidas m_descricoes;
};

} // namespace

geracao::TLeituraAdiante<TLeituraDoDocumento>::TLeitor LeitorDocumento(const nfse::TAjustesNFSe& ajustes) {
    return [leitor = std::make_shared<TLeitorDocumento>(ajustes)](
               const QList<QVariant>& v, const nfe::TNotasFiscais* lista) { return leitor->Le(v, lista); };
}

QString TNFeLida::Identificacao() const {
    nfe::TNFe n;
    n.Ide.modelo = Modelo;
    n.Ide.serie = Serie;
    n.Ide.nNF = Numero;
    return nfe::IdentificaDocumento(n, Chave);
}

const std::vector<TNFeLida>& TDocumentoLido::NotasFiscais() const {
    if (!ErroNFe.isEmpty())
        throw ETextoXmlIlegivel(ErroNFe);
    return NFe;
}

const TNFSeLida& TDocumentoLido::NotaServico() const {
    if (!ErroNFSe.isEmpty())
        throw ETextoXmlIlegivel(ErroNFSe);
    return NFSe;
}

platform::Currency BaseDeCredito(const nfe::TDetCollectionItem& det) {
    const auto& p = det.Prod;
    return p.vProd + p.vFrete + p.vSeg + p.vOutro - p.vDesc - det.Imposto.ICMS.vICMS;
}

void TGeracaoPisCofins::LeDocumentos(const TLeitorNFe& porNFe) {
    m_documentos.clear();
    ConfiguraNFSe();
    // The flags in one expression that compares each column once: an exit's
    // situation decides between issued and voided, and the cases of one
    // column exclude each other (a null column sets none of its flags).
    const QString colunas = geracao::ColunasDoMes(
        QStringLiteral("CASE WHEN Modelo = :SERVICO THEN %1 WHEN Modelo <> :SERVICO THEN %2 ELSE 0 END + "
                       "CASE WHEN Origem = :SAIDA THEN "
                       "CASE WHEN Situacao = :AUTORIZADA THEN %3 + CASE WHEN Modelo = :NFE THEN %4 ELSE 0 END "
                       "WHEN Situacao IN (:CANCELADA, :DENEGADA) THEN %5 ELSE 0 END "
                       "WHEN Origem = :ENTRADA AND Modelo = :NFE AND Situacao = :AUTORIZADA THEN %6 ELSE 0 END")
            .arg(BlocoA)
            .arg(BlocoC)
            .arg(Emitida)
            .arg(Venda)
            .arg(Anulada)
            .arg(Compra));
    // A voided number is no document of this file: its row holds the tax
    // authority's answer, not an NF-e.
    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE ") + FiltroPeriodo() +
                           QStringLiteral(" AND (Situacao IS NULL OR Situacao <> :INUTILIZADA)");
    QVariantMap params = ParametrosPeriodo();
    params.insert(QStringLiteral(":INUTILIZADA"), importacao::kSituacaoInutilizada);
    params.insert(QStringLiteral(":SAIDA"), QStringLiteral("Saida"));
    params.insert(QStringLiteral(":ENTRADA"), QStringLiteral("Entrada"));
    params.insert(QStringLiteral(":AUTORIZADA"), QStringLiteral("AUTORIZADA"));
    params.insert(QStringLiteral(":CANCELADA"), QStringLiteral("CANCELADA"));
    params.insert(QStringLiteral(":DENEGADA"), QStringLiteral("DENEGADA"));
    params.insert(QStringLiteral(":SERVICO"), kModeloNFSe);
    params.insert(QStringLiteral(":NFE"), QStringLiteral("55"));
    QSqlQuery q = geracao::AbreComProgresso(m_db, *m_acomp, colunas, filtro, params);
    // An NFS-e row is read as NF-e only when block C reads it (a model the
    // database tells apart from the services').
    geracao::TLeituraAdiante<TLeituraDoDocumento> leitura(q, geracao::ColunaXml, LidaComoNFe, -1,
                                                          [this] { return LeitorDocumento(m_ajustesNFSe); });
    while (leitura.Proxima()) {
        m_acomp->ProcessaEventos();
        const geracao::TLinhaDoMes linha = geracao::LinhaDoMes(leitura);
        TDocumentoLido& d = m_documentos.emplace_back();
        d.Origem = linha.Origem;
        d.Modelo = linha.Modelo;
        d.Situacao = linha.Situacao;
        const int blocos = linha.Marcas;
        d.Emitida = (blocos & Emitida) != 0;
        d.Anulada = (blocos & Anulada) != 0;
        d.BlocoC = (blocos & BlocoC) != 0;
        d.BlocoA = (blocos & BlocoA) != 0;
        d.Venda = (blocos & Venda) != 0;
        d.Compra = (blocos & Compra) != 0;
        d.Servico = d.Modelo == kModeloNFSe;
        TLeituraDoDocumento& lido = leitura.Leitura();
        if (d.Servico || d.BlocoA) {
            d.NFSe = std::move(lido.NFSe);
            d.ErroNFSe = std::move(lido.ErroNFSe);
        }
        if (!d.Servico || d.BlocoC) {
            const nfe::TNotasFiscais* lista = nullptr;
            try {
                lista = &CarregaNFe(leitura, linha);
            } catch (const EDocumentoGeracao& e) {
                d.ErroNFe = e.message();
            }
            if (lista)
                d.NFe = std::move(lido.NFe);
            if (porNFe && d.BlocoC) {
                if (!lista)
                    porNFe(d, nullptr, nullptr);
                for (int i = 0; lista && i < lista->Count(); ++i)
                    porNFe(d, &lista->GetItem(i)->NFe, &d.NFe[static_cast<std::size_t>(i)]);
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
}

} // namespace pis_cofins
