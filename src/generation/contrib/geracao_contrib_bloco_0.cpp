// Block 0 of the EFD-Contribuições file: header, accounting office, regime,
// establishment with its participants (from block C), units and items of
// every stored document of the month, and the account.

#include "geracao_pis_cofins.h"

#include "generation/comum/consultas.h"
#include "generation/comum/participante.h"
#include "platform/funcoes.h"
#include "platform/strings.h"

#include <QStringBuilder>

namespace pis_cofins {

using platform::PegarNumeros;

// Fills 0000, 0001, 0100 and 0110 from m_loja, so m_loja must hold the store that answers for the
// file at the time of the call. It also reads ApuracaoDetalhada, so the receipts and credits must
// already be summed, as block A does for its services through SomaReceita; otherwise 0110 stays on
// direct appropriation and 0111 is left unfilled.
void TGeracaoPisCofins::Gera_Abertura_Bloco_0() {
    m_sped->SetDT_INI(m_dtIni);
    m_sped->SetDT_FIN(m_dtFin);
    contrib::TBloco_0& bloco = *m_sped->Bloco_0();
    const TLojaGeracaoPisCofins& l = m_loja;
    const int municipio =
        geracao::InteiroDoCampo(l.COD_MUNICIPIO_COMPLETO, QStringLiteral("Código do município da empresa"));

    contrib::TRegistro0000* r0000 = bloco.Registro0000New();
    // The first three characters of the layout option give the version; text after them is
    // ignored.
    r0000->COD_VER = contrib::StrToCodVer(m_opcoes.VersaoLeiaute.left(3));
    // Index 0 is an original file; every other index goes out as a rectifying one.
    r0000->TIPO_ESCRIT = m_opcoes.FinalidadeIndice == 0 ? contrib::TTipoEscrit::tpEscrOriginal
                                                        : contrib::TTipoEscrit::tpEscrRetificadora;
    // An ordinary month is no special situation (opening, merger, closing ...).
    r0000->IND_SIT_ESP = contrib::TIndSitEsp::indNenhum;
    r0000->NUM_REC_ANTERIOR = QString();
    r0000->NOME = l.NOME_RAZAO_SOCIAL_COMPLETO;
    r0000->CNPJ = l.CNPJ_COMPLETO;
    r0000->UF = l.UF_COMPLETO;
    r0000->COD_MUN = municipio;
    r0000->SUFRAMA = QString();
    // The nature and the activity are constants: no setting of the store changes them.
    r0000->IND_NAT_PJ = contrib::TIndNatPJ::indNatPJSocEmpresariaGeral;
    r0000->IND_ATIV = contrib::TIndAtiv::indAtivComercio;

    bloco.Registro0001New()->IND_MOV = contrib::TIndMov::imComDados;

    contrib::TRegistro0100* r0100 = bloco.Registro0100New();
    r0100->NOME = l.RAZAO_SOCIAL_CONTABIL_COMPLETO;
    // The accountant's CPF is read from CNPJ_CONTABIL_COMPLETO and the office's CNPJ from
    // CNPJ_SEPARADO_CONTABIL_COMPLETO, the same pairing that Gera_Estabelecimento checks. The CNPJ
    // does not go through PegarNumeros as the CPF does, because a CNPJ may hold letters.
    r0100->CPF = PegarNumeros(l.CNPJ_CONTABIL_COMPLETO);
    r0100->CRC = PegarNumeros(l.CRC_CONTABIL_COMPLETO);
    r0100->CNPJ = platform::CNPJAlfanumerico(l.CNPJ_SEPARADO_CONTABIL_COMPLETO);
    r0100->CEP = PegarNumeros(l.CEP_CONTABIL_COMPLETO);
    r0100->ENDERECO = l.ENDERECO_CONTABIL_COMPLETO;
    r0100->NUM = l.NUMERO_CONTABIL_COMPLETO;
    r0100->COMPL = QString();
    r0100->BAIRRO = l.BAIRRO_CONTABIL_COMPLETO;
    r0100->FONE = PegarNumeros(l.FONE_CONTABIL_COMPLETO);
    r0100->FAX = QString();
    r0100->EMAIL = l.EMAIL_CONTABIL_COMPLETO;
    r0100->COD_MUN =
        geracao::InteiroDoCampo(l.COD_MUNICIPIO_CONTABIL_COMPLETO, QStringLiteral("Código do município do contador"));

    contrib::TRegistro0110* r0110 = bloco.Registro0110New();
    // The value 1 means non-cumulative; any other value is written as cumulative, and the test on
    // IND_REG_CUM below follows from this choice.
    r0110->COD_INC_TRIB = l.TRIBUTACAO_COMPLETO == 1 ? contrib::TCodIncTrib::codEscrOpIncNaoCumulativo
                                                     : contrib::TCodIncTrib::codEscrOpIncCumulativo;
    // Direct appropriation is the default, replaced below when the credits have to be shared.
    r0110->IND_APRO_CRED = contrib::TIndAproCred::indMetodoApropriacaoDireta;
    // Credits common to several kinds of receipt (codes 53 to 56) are shared
    // by the month's gross receipts (block M), which 0111 declares.
    const auto& receitas = ApuracaoDetalhada.Pis.Receitas;
    // Sharing needs a non-cumulative store, receipts above zero (with none there is no proportion
    // to share by) and a common credit in at least one of the two contributions. 0110 has a single
    // method field, so a common credit of COFINS alone switches the method for PIS too. The
    // receipts declared in 0111 are those of the PIS side.
    if (l.TRIBUTACAO_COMPLETO == 1 && receitas.Total() > 0 &&
        (ApuracaoDetalhada.Pis.TemCreditoComum() || ApuracaoDetalhada.Cofins.TemCreditoComum())) {
        r0110->IND_APRO_CRED = contrib::TIndAproCred::indMetodoDeRateioProporcional;
        contrib::TRegistro0111& r0111 = r0110->Registro0111;
        r0111.REC_BRU_NCUM_TRIB_MI = Valor(receitas.Tributadas);
        r0111.REC_BRU_NCUM_NT_MI = Valor(receitas.NaoTributadas);
        r0111.REC_BRU_NCUM_EXP = Valor(receitas.Exportacao);
        r0111.REC_BRU_CUM = Valor(receitas.Cumulativas);
        r0111.REC_BRU_TOTAL = Valor(receitas.Total());
    }
    // the basic rate alone until block M says otherwise (Define_Tipo_Contribuicao)
    r0110->COD_TIPO_CONT = contrib::TCodTipoCont::codIndTipoConExclAliqBasica;
    // A cumulative store's regime index gives the member (Executa lets only
    // the consolidated and the detailed bookkeeping through); the writer
    // leaves the field empty for a non-cumulative store.
    r0110->IND_REG_CUM = r0110->COD_INC_TRIB == contrib::TCodIncTrib::codEscrOpIncCumulativo
                             ? static_cast<contrib::TIndRegCum>(m_opcoes.RegimeIndice)
                             : contrib::TIndRegCum::codRegimeCaixa;
}

// Writes 0140 for the store now in m_loja, then its participants, units and items. In the layout
// 0150, 0190 and 0200 are children of 0140, so 0140 has to be created first. cds_0150 must already
// hold the participants: block A adds the takers of its NFS-e there, so it has to run before this
// method.
void TGeracaoPisCofins::Gera_Estabelecimento() {
    contrib::TBloco_0& bloco = *m_sped->Bloco_0();
    const TLojaGeracaoPisCofins& l = m_loja;
    const int municipio =
        geracao::InteiroDoCampo(l.COD_MUNICIPIO_COMPLETO, QStringLiteral("Código do município da empresa"));
    contrib::TRegistro0140* r0140 = bloco.Registro0140New();
    r0140->COD_EST = l.CNPJ_COMPLETO;
    r0140->NOME = l.NOME_RAZAO_SOCIAL_COMPLETO;
    r0140->CNPJ = l.CNPJ_COMPLETO;
    r0140->UF = l.UF_COMPLETO;
    r0140->IE = l.INSC_ESTADUAL_COMPLETO;
    r0140->COD_MUN = municipio;
    r0140->IM = QString();
    r0140->SUFRAMA = QString();
    // The store codes are compared because 0100 carries the accountant of the declaring store
    // alone; for another store the accountant's documents do not reach the file and are not
    // checked.
    if (l.COD_LOJA == m_empresa.DaDeclaracao().COD_LOJA) {
        // the store of 0000, with its accounting office and accountant (0100)
        geracao::ConfereDocumentosDaLoja(m_registro, QStringLiteral("registros 0000 e 0140"), l.CNPJ_COMPLETO,
                                         platform::CNPJAlfanumerico(l.CNPJ_SEPARADO_CONTABIL_COMPLETO),
                                         PegarNumeros(l.CNPJ_CONTABIL_COMPLETO));
    } else {
        // The message names the store by code and CNPJ, since a company may have several stores
        // and the user must know which registration to correct.
        m_registro.ConfereDocumento(geracao::TTipoDocumento::Cnpj, QStringLiteral("registro 0140"), IdentificaLoja(l),
                                    l.CNPJ_COMPLETO,
                                    QStringLiteral("Corrija-o no cadastro da loja no Quorix Retaguarda e gere o "
                                                   "arquivo novamente."));
    }

    // The consolidated regime writes no 0150, but the units and items after this block are still
    // written.
    if (!RegimeConsolidadoEscolhido()) {
        const auto coluna = [&](const char* nome) { return cds_0150.IndiceColuna(QString::fromLatin1(nome)); };
        const int cPart = coluna("COD_PART"), cNome = coluna("NOME"), cPais = coluna("COD_PAIS"),
                  cCnpj = coluna("CNPJ_CPF"), cIe = coluna("IE"), cMun = coluna("COD_MUN"), cEnd = coluna("ENDERECO"),
                  cNum = coluna("NUM"), cBairro = coluna("BAIRRO");
        m_acomp->MostraProgresso(cds_0150.RecordCount());
        for (int i = 0; i < cds_0150.RecordCount(); ++i) {
            m_acomp->ProcessaEventos();
            contrib::TRegistro0150* r = bloco.Registro0150New();
            r->COD_PART = cds_0150.AsString(i, cPart);
            r->NOME = cds_0150.AsString(i, cNome);
            // A participant in Brazil is in a municipality of the IBGE table:
            // its document's, else the store's. One abroad has no municipality
            // and its country's code, which the accountant adds when the
            // document gives none (an empty country, or none with the
            // municipality code of "abroad").
            const int pais = cds_0150.AsString(i, cPais).toInt();
            // A missing municipality reads as 0, which falls to the store's municipality or to 0
            // in the branches below.
            const int mun = cds_0150.Value(i, cMun).toInt();
            // toInt gives 0 both for an empty country and for the text "0", so the text itself is
            // tested too. An empty country takes this branch with any municipality, as does "0"
            // with 9999999; "0" with 3550308 goes on to the Brazilian branch. Block A leaves the
            // country empty for a taker without a positive country code, so such a taker brings
            // the warning.
            const bool semPais = pais == 0 && (cds_0150.AsString(i, cPais).isEmpty() || mun == 9999999);
            if (semPais) {
                geracao::AvisaParticipanteSemPais(m_registro, r->COD_PART, r->NOME);
                r->COD_PAIS = QString();
                r->COD_MUN = 0;
            } else if (pais == 0 || pais == 1058) {
                // The code is written afresh, so "0", "1058" and "01058" give the same text.
                r->COD_PAIS = QStringLiteral("1058");
                r->COD_MUN = geracao::MunicipioBrasileiro(mun) ? mun : municipio;
            } else {
                // Passing through the number drops leading zeros: "0249" is written as "249".
                r->COD_PAIS = QString::number(pais);
                r->COD_MUN = 0;
            }
            const QString cnpj = cds_0150.AsString(i, cCnpj);
            // The length alone tells the two documents apart, which also holds for a CNPJ with
            // letters. Any other length, an empty document included, goes to CPF, and the state
            // registration is then not written.
            if (cnpj.size() == 14) {
                r->CNPJ = cnpj;
                r->IE = cds_0150.AsString(i, cIe);
            } else {
                r->CPF = cnpj;
            }
            geracao::ConfereDocumentoParticipante(m_registro, r->COD_PART, r->NOME, cnpj);
            r->SUFRAMA = QString();
            r->ENDERECO = cds_0150.AsString(i, cEnd);
            r->NUM = cds_0150.AsString(i, cNum);
            r->COMPL = QString();
            r->BAIRRO = cds_0150.AsString(i, cBairro);
            m_acomp->AvancaProgresso();
        }
        m_acomp->EscondeProgresso();
    }

    Gera_Registro_0200_190();
}

// Gives the account a record must name and notes that one was named, which Gera_Registro_0500
// relies on. The result is cached under the untrimmed field, so it is worked out again when m_loja
// moves to a store with another account. An exempt account gives the exemption text instead, and
// an empty one gives an empty text.
QString TGeracaoPisCofins::ContaDoRegistro() {
    const QString& campo = m_loja.CODCONTA_CONTABIL_COMPLETO;
    // Qt finds a null and an empty string equal, so isNull is compared as well to tell the two
    // apart.
    if (!m_contaDoRegistro || m_contaDoRegistro->Campo.isNull() != campo.isNull() ||
        m_contaDoRegistro->Campo != campo) {
        const QString conta = campo.trimmed();
        const bool dispensa = DispensaDeEcd(conta);
        m_contaDoRegistro = TContaDoRegistro{campo, dispensa ? TextoDispensaEcd() : conta, dispensa};
    }
    // This stands outside the cache test, so a cached account sets the flag too. The exemption
    // text and an empty account leave it as it was, since neither is an account that 0500 could
    // describe.
    if (!m_contaDoRegistro->Dispensa && !m_contaDoRegistro->Conta.isEmpty())
        m_contaNomeada = true;
    return m_contaDoRegistro->Conta;
}

// Replaces the provisional COD_TIPO_CONT of 0110 once the contribution rows are known. It must run
// after block M has filled M210 and M610 and after Gera_Abertura_Bloco_0 has created 0110. With no
// rows in either, the result is the basic rate alone.
void TGeracaoPisCofins::Define_Tipo_Contribuicao() {
    const contrib::TRegistroM001* m001 = m_sped->Bloco_M()->RegistroM001();
    // The codes that count as specific are the differentiated rate and the rate per unit of
    // product, both in the non-cumulative and in the cumulative form.
    const auto especifica = [](contrib::TCodCont c) {
        using C = contrib::TCodCont;
        return c == C::ccNaoAcumAliqDiferenciada || c == C::ccNaoAcumAliqUnidProduto ||
               c == C::ccAcumAliqDiferenciada || c == C::ccAcumAliqUnidProduto;
    };
    bool aliquotasEspecificas = false;
    // The flag comes first in the expression, so a later row at the basic rate cannot clear it.
    for (int i = 0; i < m001->RegistroM200.RegistroM210.Count(); ++i)
        aliquotasEspecificas = aliquotasEspecificas || especifica(m001->RegistroM200.RegistroM210[i]->COD_CONT);
    // One row of either contribution is enough: with M210 at basic rates throughout and a single
    // M610 of ccAcumAliqDiferenciada, 0110 still declares specific rates.
    for (int i = 0; i < m001->RegistroM600.RegistroM610.Count(); ++i)
        aliquotasEspecificas = aliquotasEspecificas || especifica(m001->RegistroM600.RegistroM610[i]->COD_CONT);
    m_sped->Bloco_0()->Registro0001()->Registro0110.COD_TIPO_CONT =
        aliquotasEspecificas ? contrib::TCodTipoCont::codIndTipoAliqEspecificas
                             : contrib::TCodTipoCont::codIndTipoConExclAliqBasica;
}

// Has to run after the records that call ContaDoRegistro, such as A170 and 1900, because their
// calls set the flag tested here. Without a named account no 0500 is written.
void TGeracaoPisCofins::Gera_Registro_0500() {
    if (!m_contaNomeada)
        return;
    const TLojaGeracaoPisCofins& l = m_loja;
    // The account the records name takes their receipts: an analytic result
    // account, at the level of its code; no referential account.
    contrib::TRegistro0500* r0500 = m_sped->Bloco_0()->Registro0500New();
    // The date is the first day of the file's period; no change date is read from the store.
    r0500->DT_ALT = m_dtIni;
    r0500->COD_NAT_CC = contrib::TNaturezaConta::ncgResultado;
    r0500->IND_CTA = contrib::TIndCTA::indCTAnalitica;
    // Trimmed just as ContaDoRegistro trims it, so the code here equals the one the records name.
    r0500->COD_CTA = l.CODCONTA_CONTABIL_COMPLETO.trimmed();
    r0500->NIVEL = QString::number(NivelDaConta(r0500->COD_CTA));
    r0500->NOME_CTA = l.NOME_CONTA_CONTABIL_COMPLETO;
    r0500->COD_CTA_REF = QString();
    r0500->CNPJ_EST = l.CNPJ_COMPLETO;
}

// Works in two passes: the documents fill the work tables, which join repeated items and units,
// and then the tables become 0190 and 0200. Both tables are emptied first so that rows of an
// earlier call do not end up under this store.
void TGeracaoPisCofins::Gera_Registro_0200_190() {
    Cds_0200.EmptyDataSet();
    Cds_190.EmptyDataSet();
    // The progress counts all the documents, so both paths of the loop below must advance it once
    // per document.
    MostraProgressoDe([](const TDocumentoLido&) { return true; });

    const int cChave = Cds_0200.IndiceColuna(QStringLiteral("CHAVE"));
    const int cItem = Cds_0200.IndiceColuna(QStringLiteral("COD_ITEM"));
    const int cDescricao = Cds_0200.IndiceColuna(QStringLiteral("DESCR_ITEM"));
    const int cBarra = Cds_0200.IndiceColuna(QStringLiteral("COD_BARRA"));
    const int cUnidade = Cds_0200.IndiceColuna(QStringLiteral("UNID_INV"));
    const int cTipo = Cds_0200.IndiceColuna(QStringLiteral("TIPO_ITEM"));
    const int cNcm = Cds_0200.IndiceColuna(QStringLiteral("COD_NCM"));
    const int cUn = Cds_190.IndiceColuna(QStringLiteral("UN"));
    // The row of an item's key: a known key keeps its row (and its key).
    const auto item = [&](const QString& chave) {
        int linha = Cds_0200.Locate(chave);
        if (linha < 0) {
            linha = Cds_0200.Append();
            Cds_0200.SetValue(linha, cChave, chave);
        }
        return linha;
    };
    // A unit of 0190: the row's, upper-cased.
    const auto unidade = [&](const QString& un) {
        // The text is stored as given, so callers pass the unit in its final form.
        if (Cds_190.Locate(un) < 0)
            Cds_190.SetValue(Cds_190.Append(), cUn, un);
    };
    // an item's unit is kept whole when it fits the column
    const int larguraUnidade = Cds_0200.Coluna(cUnidade).Largura;
    // The first two characters of these texts are the item type that 0200 receives; changing them
    // changes the code.
    const QString servicos = QStringLiteral("09 -  SERVIÇOS");
    const QString mercadoria = QStringLiteral("00 -  MERCADORIA PARA REVENDA");
    const QString un = QStringLiteral("UN");
    const QString sufixo = QStringLiteral("_C");
    for (const TDocumentoLido& d : m_documentos) {
        m_acomp->ProcessaEventos();
        if (d.Servico) {
            const TNFSeLida& n = d.NotaServico();
            // The key is the taker, so several NFS-e for one taker share a row and the last one
            // read leaves its description there.
            const int linha = item(n.CodigoTomador);
            // The same code as COD_ITEM of A170, so that the item named there is found in 0200.
            Cds_0200.SetValue(linha, cItem, n.CodigoItemServico);
            Cds_0200.SetValue(linha, cDescricao, n.Discriminacao);
            Cds_0200.SetValue(linha, cBarra, QString());
            Cds_0200.SetValue(linha, cUnidade, un);
            Cds_0200.SetValue(linha, cTipo, servicos);
            Cds_0200.SetValue(linha, cNcm, QString());
            unidade(un);
            m_acomp->AvancaProgresso();
            continue;
        }
        // A document may hold several notes, and the party in the key is taken from the first, so
        // the list must not be empty.
        const std::vector<TNFeLida>& lista = d.NotasFiscais();
        const QString parte =
            lista.front().Destinatario != m_loja.CNPJ_COMPLETO ? lista.front().Emitente : lista.front().Destinatario;
        for (const TNFeLida& NFe : lista) {
            // A skipped note adds neither items nor units. The coupon test applies to documents of
            // origin "Saida" alone, and the loop goes on to the next note of the same document.
            if (RecebidaForaDoArquivo(d.Origem, NFe.Emitente) ||
                (d.Origem == QLatin1String("Saida") && NFeDeCupomFiscal(NFe)))
                continue;
            for (const TItemLido& prod : NFe.Itens) {
                // The key joins the product code, the party, "_C" and Digitos. It separates rows
                // of the work table and does not reach the file, where COD_ITEM comes from
                // prod.Codigo.
                const int linha = item(prod.cProd % parte % sufixo % prod.Digitos);
                Cds_0200.SetValueIfChanged(linha, cItem, prod.Codigo);
                Cds_0200.SetValueIfChanged(linha, cDescricao, prod.Descricao);
                Cds_0200.SetValueIfChanged(linha, cBarra, prod.CodigoBarras);
                Cds_0200.SetValueIfChanged(linha, cUnidade, prod.uCom);
                Cds_0200.SetValueIfChanged(linha, cTipo, mercadoria);
                Cds_0200.SetValueIfChanged(linha, cNcm, prod.NCM);
                // A unit too long for the column is read back from the table, so 0190 gets the
                // text as kept there: with a column of six characters, "pacote10" would be kept as
                // "pacote" and give "PACOTE".
                unidade(prod.uCom.size() <= larguraUnidade ? prod.Unidade
                                                           : Cds_0200.AsString(linha, cUnidade).toUpper());
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();

    contrib::TBloco_0& bloco = *m_sped->Bloco_0();
    const QHash<QString, QString> descricoes = geracao::DescricoesUnidades(m_db);
    // Rows are appended as units first appear, so 0190 follows the order of the documents.
    for (int i = 0; i < Cds_190.RecordCount(); ++i) {
        contrib::TRegistro0190* r = bloco.Registro0190New();
        r->UNID = Cds_190.AsString(i, cUn);
        r->DESCR = geracao::DescricaoUnidade(descricoes, r->UNID);
    }
    // One 0200 per item code: the first row of a code is written (items of
    // one code from documents of different parties form different rows).
    for (const int i : geracao::PrimeirasLinhas(Cds_0200, QStringLiteral("COD_ITEM"))) {
        // With rows of codes A, B and A, the first two are written and the third, with its own
        // description and unit, is left out.
        contrib::TRegistro0200* r = bloco.Registro0200New();
        r->COD_ITEM = Cds_0200.AsString(i, cItem);
        r->DESCR_ITEM = Cds_0200.AsString(i, cDescricao);
        r->COD_BARRA = Cds_0200.AsString(i, cBarra);
        r->UNID_INV = Cds_0200.AsString(i, cUnidade);
        // "00 -  MERCADORIA PARA REVENDA" gives "00" and "09 -  SERVIÇOS" gives "09".
        r->TIPO_ITEM = contrib::StrToTipoItem(Cds_0200.AsString(i, cTipo).left(2));
        r->COD_NCM = Cds_0200.AsString(i, cNcm);
        r->ALIQ_ICMS = QVariant(0.0);
        r->COD_ANT_ITEM = QString();
        r->EX_IPI = QString();
        r->COD_GEN = QString();
        r->COD_LST = QString();
    }
}

} // namespace pis_cofins
