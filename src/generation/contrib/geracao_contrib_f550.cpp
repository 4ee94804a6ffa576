// The groups of the month's issued documents that blocks F and 1 write: one
// per PIS code, COFINS code, model and CFOP (block 1 also per series), and
// one for all NFS-e. Only authorised documents are receipts.

#include "geracao_pis_cofins.h"
#include "importacaonfse.h"
#include "receitas.h"

#include "generation/icms_ipi/geracao_consultas.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "nfse/nfsex.h"

#include <QSqlQuery>

namespace pis_cofins {

namespace {

const QString kAutorizada = QStringLiteral("AUTORIZADA");
const QString kChaveNFSe = QStringLiteral("ID9885");

bool SemBase(const QString& codigo) {
    return codigo == QLatin1String("49") || codigo == QLatin1String("04") || codigo == QLatin1String("06") ||
           codigo == QLatin1String("09");
}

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
    QSqlQuery q = icms_ipi::AbreComProgresso(m_db, *m_acomp, QStringLiteral("Modelo, XML, Numero"), filtro, params);

    // Every row gets its code positions with each item it takes, and an
    // unmapped code stops the run, so no group is left with a position unset
    // (0 would read as "01").
    const auto grava = [&](const QString& chave, int posPis, int posCofins, const QString& modelo, int cfop,
                           const QString& info, double aliqPis, double aliqCofins, double v, bool semBase, int serie,
                           std::optional<int> numero) {
        int linha = CdsF550.Locate(chave);
        const bool nova = linha < 0;
        if (nova) {
            linha = CdsF550.Append();
            CdsF550.SetValue(linha, QStringLiteral("vCHAVE"), chave);
        }
        CdsF550.SetValue(linha, QStringLiteral("vCST_PIS"), posPis);
        CdsF550.SetValue(linha, QStringLiteral("vCST_COFINS"), posCofins);
        CdsF550.SetValue(linha, QStringLiteral("vCOD_MOD"), modelo);
        CdsF550.SetValue(linha, QStringLiteral("vCFOP"), cfop);
        CdsF550.SetValue(linha, QStringLiteral("vCOD_CTA"), QString());
        CdsF550.SetValue(linha, QStringLiteral("vINFO_COMPL"), info);
        CdsF550.SetValue(linha, QStringLiteral("vALIQ_PIS"), aliqPis);
        CdsF550.SetValue(linha, QStringLiteral("vALIQ_COFINS"), aliqCofins);
        const auto soma = [&](const char* coluna, double valor) {
            const QString c = QString::fromLatin1(coluna);
            CdsF550.SetValue(linha, c, nova ? valor : Soma(CdsF550.AsFloat(linha, c), valor));
        };
        soma("vVL_VL_REC_COMP", v);
        if (semBase) {
            CdsF550.SetValue(linha, QStringLiteral("vVL_BC_PIS"), 0.0);
            CdsF550.SetValue(linha, QStringLiteral("vVL_BC_COFINS"), 0.0);
        } else {
            soma("vVL_BC_PIS", v);
            soma("vVL_BC_COFINS", v);
        }
        if (!bloco1)
            return;
        CdsF550.SetValue(linha, QStringLiteral("vSERIE"), serie);
        const int qtd = CdsF550.Value(linha, QStringLiteral("vQTD")).toInt();
        if (!numero) { // an NFS-e: each one is a document
            CdsF550.SetValue(linha, QStringLiteral("vQTD"), qtd + 1);
            return;
        }
        if (nova || CdsF550.Value(linha, QStringLiteral("vNrNota")).toInt() != *numero)
            CdsF550.SetValue(linha, QStringLiteral("vQTD"), qtd + 1);
        CdsF550.SetValue(linha, QStringLiteral("vNrNota"), *numero);
    };

    const int posicao01 = *PosicaoCst(QStringLiteral("01"), CodigosMapeadosF550());
    while (q.next()) {
        m_acomp->ProcessaEventos();
        const QString modelo = q.value(0).toString().trimmed();
        const QString numero = q.value(2).toString();
        if (modelo == QLatin1String("98")) {
            const nfse::TNFSe& nfse = CarregaNFSe(q.value(1), numero);
            grava(kChaveNFSe, posicao01, posicao01, QStringLiteral("98"), 0,
                  QStringLiteral("Nota de Prestação de Serviço"), AliquotaPis, AliquotaCofins, ValorDaNFSe(nfse), false,
                  85, std::nullopt);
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
                if (CfopExcluido(prod.CFOP))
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
                            .arg(icms_ipi::IdentificaDocumento(NFe, icms_ipi::ChaveNFe(NFe)),
                                 QString::number(prod.nItem), prod.cProd, prod.xProd.trimmed(),
                                 dePis ? QStringLiteral("do PIS") : QStringLiteral("da COFINS"), dePis ? pis : cofins,
                                 CodigosMapeadosF550().join(QStringLiteral(", "))));
                }
                QString chave = pis + cofins + QString::number(NFe.Ide.modelo) + prod.CFOP.trimmed();
                if (bloco1)
                    chave += QStringLiteral("|") + QString::number(NFe.Ide.serie);
                const double v = (prod.vProd - prod.vDesc).toDouble();
                grava(chave, *posPis, *posCofins, QString::number(NFe.Ide.modelo), prod.CFOP.trimmed().toInt(),
                      QStringLiteral("Nota Fiscal de Venda / Devolução"), det.Imposto.PIS.pPIS.toDouble(),
                      det.Imposto.COFINS.pCOFINS.toDouble(), v, !bloco1 && (SemBase(pis) || SemBase(cofins)),
                      NFe.Ide.serie, NFe.Ide.nNF);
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
    return g;
}

} // namespace pis_cofins
