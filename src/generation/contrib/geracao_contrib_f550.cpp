// The groups of the month's issued documents that blocks F and 1 write: one
// per PIS code, COFINS code, model and CFOP (block 1 also per series), one
// for the taxed NFS-e and one for the NFS-e of exports of services. Only
// authorised documents are receipts, and of them only the items that bear
// revenue.

#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "generation/comum/consultas.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "nfse/nfsex.h"

#include <QSqlQuery>

namespace pis_cofins {

namespace {

const QString kAutorizada = QStringLiteral("AUTORIZADA");
const QString kChaveNFSe = QStringLiteral("ID9885");
const QString kChaveExportacaoNFSe = QStringLiteral("ID9885|08");
const QString kInfoNFSe = QStringLiteral("Nota de Prestação de Serviço");

} // namespace

void TGeracaoPisCofins::AgrupaDocumentosEmitidos(TAgrupamentoF550 uso) {
    const bool bloco1 = uso == TAgrupamentoF550::Bloco1;
    ConfiguraNFSe();
    CdsF550.EmptyDataSet();

    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE ") + FiltroPeriodo() +
                           QStringLiteral(" AND Origem = :ORIGEM AND Situacao = :SITUACAO");
    QVariantMap params = ParametrosPeriodo();
    params.insert(QStringLiteral(":ORIGEM"), QStringLiteral("Saida"));
    params.insert(QStringLiteral(":SITUACAO"), kAutorizada);
    QSqlQuery q = geracao::AbreComProgresso(m_db, *m_acomp, QStringLiteral("Modelo, XML, Numero"), filtro, params);

    // What one item or NFS-e adds to its group.
    struct TParcela {
        QString chave;
        int posPis = 0;
        int posCofins = 0;
        QString modelo;
        int cfop = 0;
        QString info;
        double aliqPis = 0;
        double aliqCofins = 0;
        double receita = 0;
        double desconto = 0;
        double base = 0;
        bool semBase = false;
        bool exportacao = false;
        int serie = 0;
        std::optional<int> numero; // none for an NFS-e: each one is a document
    };
    // Every row gets its code positions with each item it takes, and an
    // unmapped code stops the run, so no group is left with a position unset
    // (0 would read as "01").
    const auto grava = [&](const TParcela& p) {
        int linha = CdsF550.Locate(p.chave);
        const bool nova = linha < 0;
        if (nova) {
            linha = CdsF550.Append();
            CdsF550.SetValue(linha, QStringLiteral("vCHAVE"), p.chave);
        }
        CdsF550.SetValue(linha, QStringLiteral("vCST_PIS"), p.posPis);
        CdsF550.SetValue(linha, QStringLiteral("vCST_COFINS"), p.posCofins);
        CdsF550.SetValue(linha, QStringLiteral("vCOD_MOD"), p.modelo);
        CdsF550.SetValue(linha, QStringLiteral("vCFOP"), p.cfop);
        CdsF550.SetValue(linha, QStringLiteral("vCOD_CTA"), QString());
        CdsF550.SetValue(linha, QStringLiteral("vINFO_COMPL"), p.info);
        CdsF550.SetValue(linha, QStringLiteral("vALIQ_PIS"), p.aliqPis);
        CdsF550.SetValue(linha, QStringLiteral("vALIQ_COFINS"), p.aliqCofins);
        CdsF550.SetValue(linha, QStringLiteral("vEXPORTACAO"), p.exportacao ? 1 : 0);
        const auto soma = [&](const char* coluna, double valor) {
            const QString c = QString::fromLatin1(coluna);
            CdsF550.SetValue(linha, c, nova ? valor : Soma(CdsF550.AsFloat(linha, c), valor));
        };
        soma("vVL_VL_REC_COMP", p.receita);
        if (p.semBase) {
            CdsF550.SetValue(linha, QStringLiteral("vVL_DESC"), 0.0);
            CdsF550.SetValue(linha, QStringLiteral("vVL_BC_PIS"), 0.0);
            CdsF550.SetValue(linha, QStringLiteral("vVL_BC_COFINS"), 0.0);
        } else {
            soma("vVL_DESC", p.desconto);
            soma("vVL_BC_PIS", p.base);
            soma("vVL_BC_COFINS", p.base);
        }
        if (!bloco1)
            return;
        CdsF550.SetValue(linha, QStringLiteral("vSERIE"), p.serie);
        const int qtd = CdsF550.Value(linha, QStringLiteral("vQTD")).toInt();
        if (!p.numero) {
            CdsF550.SetValue(linha, QStringLiteral("vQTD"), qtd + 1);
            return;
        }
        if (nova || CdsF550.Value(linha, QStringLiteral("vNrNota")).toInt() != *p.numero)
            CdsF550.SetValue(linha, QStringLiteral("vQTD"), qtd + 1);
        CdsF550.SetValue(linha, QStringLiteral("vNrNota"), *p.numero);
    };

    const auto posicao = [](const char* codigo) {
        return *PosicaoCst(QString::fromLatin1(codigo), CodigosMapeadosF550());
    };
    while (q.next()) {
        m_acomp->ProcessaEventos();
        const QString modelo = q.value(0).toString().trimmed();
        const QString numero = q.value(2).toString();
        if (modelo == QLatin1String("98")) {
            // The service value is the receipt; only the unconditional
            // discount lowers the base. An export of services has its own
            // group of code "08", without a base.
            const TReceitaNFSe r = ReceitaDaNFSe(CarregaNFSe(q.value(1), numero));
            TParcela p;
            p.modelo = QStringLiteral("98");
            p.info = kInfoNFSe;
            p.receita = r.Servicos;
            p.exportacao = r.Exportacao;
            if (r.Exportacao) {
                p.chave = kChaveExportacaoNFSe;
                p.posPis = p.posCofins = posicao("08");
                p.semBase = true;
            } else {
                p.chave = kChaveNFSe;
                p.posPis = p.posCofins = posicao("01");
                p.aliqPis = AliquotaPis;
                p.aliqCofins = AliquotaCofins;
                p.desconto = r.DescontoIncondicionado;
                p.base = r.Base;
            }
            grava(p);
            m_acomp->AvancaProgresso();
            continue;
        }
        nfe::TNotasFiscais& lista = CarregaNFe(q.value(1), modelo, numero);
        for (int d = 0; d < lista.Count(); ++d) {
            const nfe::TNFe& NFe = lista.GetItem(d)->NFe;
            for (int i = 0; i < NFe.Det.Count(); ++i) {
                m_acomp->ProcessaEventos();
                const auto& det = *NFe.Det.GetItem(i);
                const auto& prod = det.Prod;
                if (ItemSemReceita(NFe, prod.CFOP))
                    continue;
                const QString pis = nfe::CSTPISToStr(det.Imposto.PIS.CST);
                const QString cofins = nfe::CSTCOFINSToStr(det.Imposto.COFINS.CST);
                const std::optional<int> posPis = PosicaoCst(pis, CodigosMapeadosF550());
                const std::optional<int> posCofins = PosicaoCst(cofins, CodigosMapeadosF550());
                if (!posPis || !posCofins) {
                    const bool dePis = !posPis;
                    throw EDocumentoGeracao(
                        QStringLiteral("Documento %1, item %2 (%3 - %4): o CST %5 \"%6\" não é de receita que o "
                                       "arquivo agrupe (aceitos: %7). Corrija o CST do item e gere o arquivo "
                                       "novamente.")
                            .arg(geracao::IdentificaDocumento(NFe, geracao::ChaveNFe(NFe)), QString::number(prod.nItem),
                                 prod.cProd, prod.xProd.trimmed(),
                                 dePis ? QStringLiteral("do PIS") : QStringLiteral("da COFINS"), dePis ? pis : cofins,
                                 CodigosMapeadosF550().join(QStringLiteral(", "))));
                }
                TParcela p;
                p.chave = pis + cofins + QString::number(NFe.Ide.modelo) + prod.CFOP.trimmed();
                if (bloco1)
                    p.chave += QStringLiteral("|") + QString::number(NFe.Ide.serie);
                p.posPis = *posPis;
                p.posCofins = *posCofins;
                p.modelo = QString::number(NFe.Ide.modelo);
                p.cfop = prod.CFOP.trimmed().toInt();
                p.info = QStringLiteral("Nota Fiscal de Venda / Devolução");
                p.aliqPis = det.Imposto.PIS.pPIS.toDouble();
                p.aliqCofins = det.Imposto.COFINS.pCOFINS.toDouble();
                p.receita = p.base = (prod.vProd - prod.vDesc).toDouble();
                p.semBase = !bloco1 && (CodigoSemBaseF550(pis) || CodigoSemBaseF550(cofins));
                p.serie = NFe.Ide.serie;
                p.numero = NFe.Ide.nNF;
                grava(p);
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_nfe->NotasFiscais.Clear();
    m_nfse->NotasFiscais().Clear();
    m_acomp->EscondeProgresso();
}

TGeracaoPisCofins::TGrupoF550 TGeracaoPisCofins::GrupoF550(int linha) const {
    TGrupoF550 g;
    g.CST_PIS = CstPisDaPosicao(CdsF550.Value(linha, QStringLiteral("vCST_PIS")).toInt());
    g.CST_COFINS = CstCofinsDaPosicao(CdsF550.Value(linha, QStringLiteral("vCST_COFINS")).toInt());
    g.VL_REC_COMP = CdsF550.AsFloat(linha, QStringLiteral("vVL_VL_REC_COMP"));
    g.VL_DESC = CdsF550.AsFloat(linha, QStringLiteral("vVL_DESC"));
    g.VL_BC_PIS = CdsF550.AsFloat(linha, QStringLiteral("vVL_BC_PIS"));
    g.VL_BC_COFINS = CdsF550.AsFloat(linha, QStringLiteral("vVL_BC_COFINS"));
    g.ALIQ_PIS = CdsF550.AsFloat(linha, QStringLiteral("vALIQ_PIS"));
    g.ALIQ_COFINS = CdsF550.AsFloat(linha, QStringLiteral("vALIQ_COFINS"));
    g.COD_MOD = CdsF550.AsString(linha, QStringLiteral("vCOD_MOD"));
    g.CFOP = CdsF550.Value(linha, QStringLiteral("vCFOP")).toInt();
    g.COD_CTA = CdsF550.AsString(linha, QStringLiteral("vCOD_CTA"));
    g.INFO_COMPL = CdsF550.AsString(linha, QStringLiteral("vINFO_COMPL"));
    g.SERIE = CdsF550.Value(linha, QStringLiteral("vSERIE")).toInt();
    g.QTD = CdsF550.Value(linha, QStringLiteral("vQTD")).toInt();
    g.EXPORTACAO = CdsF550.Value(linha, QStringLiteral("vEXPORTACAO")).toInt() != 0;
    return g;
}

} // namespace pis_cofins
