// Blocks 1, 0, E and H of the generation, the item builder and the writing
// of the item and unit tables.

#include "geracao_icms_ipi.h"

#include "platform/consulta.h"
#include "platform/funcoes.h"

#include "generation/comum/consultas.h"
#include "nfe/notasfiscais.h"
#include "platform/currency.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace icms_ipi {

using platform::Currency;

namespace {

// Block 1 and block 0 both bind this value to :SEM, and the two filters have to stay alike: an
// institution totalled in a 1601 needs its 0150 under the same code.
const QString CNPJ_SEM_INSTITUICAO = QStringLiteral("00000000000000");

} // namespace

// ---- block 1 ------------------------------------------------------------------

void TGeracaoICMSIPI::Gera_Bloco_1() {
    // Block 1 always gets its 1001 and 1010; the 1601 records follow only with the Bloco1601
    // option. They are built in two passes: the launches are first summed per institution in
    // cds_1601, then each row of that table becomes one record.
    efd::TBloco_1& bloco = *m_sped->Bloco_1();
    bloco.Registro1001New()->IND_MOV = efd::TIndMov::imComDados;
    efd::TRegistro1010* r1010 = bloco.Registro1010New();
    const QString N = QStringLiteral("N");
    r1010->IND_EXP = N;
    r1010->IND_CCRF = N;
    r1010->IND_COMB = N;
    r1010->IND_USINA = N;
    r1010->IND_VA = N;
    r1010->IND_EE = N;
    // The indicator and the 1601 records below hang on the same option. Changing one without the
    // other would leave the 1010 announcing records that are absent, or denying ones that are
    // there.
    r1010->IND_CART = m_opcoes.Bloco1601 ? QStringLiteral("S") : N;
    r1010->IND_FORM = N;
    r1010->IND_AER = N;
    r1010->IND_GIAF1 = N;
    r1010->IND_GIAF3 = N;
    r1010->IND_GIAF4 = N;
    r1010->IND_REST_RESSARC_COMPL_ICMS = N;
    if (!m_opcoes.Bloco1601)
        return;

    // The loop below adds to whatever a row already holds, so rows left from an earlier run would
    // be counted again if the table were not emptied first.
    cds_1601.EmptyDataSet();
    // BETWEEN includes both ends, so launches dated on the first and on the last day of the period
    // count. This store, period and exclusion are repeated in the institution query of
    // Gera_Bloco_0; a change here must be made there too.
    const QString filtro =
        QStringLiteral(" FROM sped_lancamentos WHERE CodLoja_Lanc = :LOJA AND Lanc_CNPJ_Instituicao_Financ <> :SEM "
                       "AND Lancamentos_data BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE)");
    const QVariantMap params{{QStringLiteral(":LOJA"), m_loja.COD_LOJA},
                             {QStringLiteral(":SEM"), CNPJ_SEM_INSTITUICAO},
                             {QStringLiteral(":INI"), geracao::TextoData(m_opcoes.Inicio)},
                             {QStringLiteral(":FIM"), geracao::TextoData(m_opcoes.Final)}};
    QSqlQuery q =
        geracao::AbreComProgresso(m_db, *m_acomp,
                                  QStringLiteral("Lanc_CNPJ_Instituicao_Financ, Lancamentos_Valor_ICMS, "
                                                 "Lancamentos_Valor_ISS, Lancamentos_Valor_OUTROS"),
                                  filtro, params, QStringLiteral("Lanc_CNPJ_Instituicao_Financ DESC, IdLancamento"));
    const TColunas1601& c = m_col1601;
    while (platform::ProximaLinha(q)) {
        m_acomp->ProcessaEventos();
        const QString cnpj = q.value(0).toString();
        // Locate gives a negative index for a CNPJ not seen yet, and only then is a row appended.
        // Two launches of one institution with ICMS values 100.00 and 50.00 thus end in a single
        // row, and a single 1601, of 150.00.
        int linha = cds_1601.Locate(cnpj);
        if (linha < 0) {
            linha = cds_1601.Append();
            cds_1601.SetValue(linha, c.CNPJ_Participante, cnpj);
        }
        cds_1601.SetValue(linha, c.VALOR_ICMS, cds_1601.AsFloat(linha, c.VALOR_ICMS) + q.value(1).toDouble());
        cds_1601.SetValue(linha, c.VALOR_ISS, cds_1601.AsFloat(linha, c.VALOR_ISS) + q.value(2).toDouble());
        cds_1601.SetValue(linha, c.VALOR_OUTROS, cds_1601.AsFloat(linha, c.VALOR_OUTROS) + q.value(3).toDouble());
        m_acomp->AvancaProgresso();
    }
    // The records wait until every launch is read, because a total is final only then. Amounts are
    // added as double and turned into Currency once per total, so the conversion is not repeated
    // launch by launch.
    for (int i = 0; i < cds_1601.RecordCount(); ++i) {
        efd::TRegistro1601* r = bloco.Registro1601New();
        r->COD_PART_IP = cds_1601.AsString(i, c.CNPJ_Participante);
        r->COD_PART_IT = QString();
        r->TOT_VS = Currency::fromDouble(cds_1601.AsFloat(i, c.VALOR_ICMS));
        r->TOT_ISS = Currency::fromDouble(cds_1601.AsFloat(i, c.VALOR_ISS));
        r->TOT_OUTROS = Currency::fromDouble(cds_1601.AsFloat(i, c.VALOR_OUTROS));
    }
    m_acomp->EscondeProgresso();
}

// ---- block 0 ------------------------------------------------------------------

void TGeracaoICMSIPI::Gera_Bloco_0() {
    // Runs after block C and before block H: the item tables it fills through
    // Gera_Registro_0200_190 come from what block C read, and block H adds the inventory to them.
    // The opening records are written first, then the participants, the items and, with Bloco1601,
    // the financial institutions.
    efd::TBloco_0& bloco = *m_sped->Bloco_0();
    const TLojaGeracaoICMSIPI& l = m_loja;

    efd::TRegistro0000* r0000 = bloco.Registro0000New();
    // Only the first three characters of the layout text are the version code; whatever follows
    // them is ignored.
    r0000->COD_VER = efd::StrToCodVer(m_opcoes.VersaoLeiaute.left(3));
    // Index 1 alone means a substitute file; any other index, a negative one included, gives an
    // original.
    r0000->COD_FIN = m_opcoes.FinalidadeIndice == 1 ? efd::TCodFin::raSubstituto : efd::TCodFin::raOriginal;
    r0000->DT_INI = m_dtIni;
    r0000->DT_FIN = m_dtFin;
    r0000->NOME = l.NOME_RAZAO_SOCIAL_COMPLETO;
    r0000->CNPJ = l.CNPJ_COMPLETO;
    r0000->UF = l.UF_COMPLETO;
    r0000->IE = l.INSC_ESTADUAL_COMPLETO;
    r0000->IM = QString();
    r0000->SUFRAMA = QString();
    r0000->COD_MUN =
        geracao::InteiroDoCampo(l.COD_MUNICIPIO_COMPLETO, QStringLiteral("Código do município da empresa"));
    // Index 2 gives profile C and 1 gives B; every other value falls back to A.
    r0000->IND_PERFIL = m_opcoes.PerfilIndice == 2   ? efd::TIndPerfil::pfPerfilC
                        : m_opcoes.PerfilIndice == 1 ? efd::TIndPerfil::pfPerfilB
                                                     : efd::TIndPerfil::pfPerfilA;
    r0000->IND_ATIV = efd::TIndAtiv::atOutros;

    bloco.Registro0001New()->IND_MOV = efd::TIndMov::imComDados;

    efd::TRegistro0005* r0005 = bloco.Registro0005New();
    r0005->FANTASIA = l.NOME_FANTASIA_COMPLENTO;
    r0005->CEP = platform::PegarNumeros(l.CEP_COMPLETO);
    r0005->ENDERECO = l.ENDERECO_COMPLETO;
    r0005->NUM = l.NUMERO_COMPLETO;
    r0005->BAIRRO = l.BAIRRO_COMPLETO;
    r0005->FONE = platform::PegarNumeros(l.FONE_COMPLETO);
    r0005->EMAIL = l.EMAIL_COMPLETO;

    efd::TRegistro0100* r0100 = bloco.Registro0100New();
    r0100->NOME = l.RAZAO_SOCIAL_CONTABIL_COMPLETO;
    r0100->CPF = platform::PegarNumeros(l.CNPJ_CONTABIL_COMPLETO);
    r0100->CRC = platform::PegarNumeros(l.CRC_CONTABIL_COMPLETO);
    r0100->CNPJ = platform::CNPJAlfanumerico(l.CNPJ_SEPARADO_CONTABIL_COMPLETO);
    r0100->CEP = platform::PegarNumeros(l.CEP_CONTABIL_COMPLETO);
    r0100->ENDERECO = l.ENDERECO_CONTABIL_COMPLETO;
    r0100->NUM = l.NUMERO_CONTABIL_COMPLETO;
    r0100->BAIRRO = l.BAIRRO_CONTABIL_COMPLETO;
    r0100->FONE = platform::PegarNumeros(l.FONE_CONTABIL_COMPLETO);
    r0100->COD_MUN =
        geracao::InteiroDoCampo(l.COD_MUNICIPIO_CONTABIL_COMPLETO, QStringLiteral("Código do município do contador"));
    const QString email = l.EMAIL_CONTABIL_COMPLETO;
    // The accountant's field may hold several addresses separated by semicolons. Only the text
    // before the first one is used, trimmed and cut to 150 characters. Without a semicolon, or
    // when nothing stands before it, primeiro is empty and the field is written whole.
    const QString primeiro =
        email.contains(QLatin1Char(';')) ? email.section(QLatin1Char(';'), 0, 0).trimmed().left(150) : QString();
    r0100->EMAIL = primeiro.isEmpty() ? email : primeiro;
    // Placed ahead of the Zerado return so that the documents of the store and the accountant are
    // checked for a zeroed file as well.
    geracao::ConfereDocumentosDaLoja(m_registro, QStringLiteral("registro 0000"), r0000->CNPJ, r0100->CNPJ, r0100->CPF);

    // A zeroed file keeps just the identification records above: no participants, units or items.
    // Gera_Registro_0200_190 is not reached, and Gera_Bloco_H also returns at once for Zerado, so
    // the item tables are never written in that case.
    if (m_opcoes.Zerado)
        return;

    // One 0150 per participant code: a party of the documents comes first.
    QSet<QString> participantes;
    // Column positions are looked up by name once, before the loop, instead of once per
    // participant and field.
    const auto col = [&](const char* nome) { return cds_0150.IndiceColuna(QString::fromLatin1(nome)); };
    const int COD_PART = col("COD_PART"), NOME = col("NOME"), COD_PAIS = col("COD_PAIS"), CNPJ_CPF = col("CNPJ_CPF"),
              IE = col("IE"), COD_MUN = col("COD_MUN"), ENDERECO = col("ENDERECO"), NUM = col("NUM"),
              BAIRRO = col("BAIRRO");
    m_acomp->MostraProgresso(cds_0150.RecordCount());
    for (int i = 0; i < cds_0150.RecordCount(); ++i) {
        const QString codigo = cds_0150.AsString(i, COD_PART);
        // Remembered for the institution loop further down, which skips a code that already has
        // its 0150. The rows of cds_0150 are not compared with each other here, so that table has
        // to bring each code once.
        participantes.insert(codigo);
        efd::TRegistro0150* r = bloco.Registro0150New();
        r->COD_PART = codigo;
        r->NOME = cds_0150.AsString(i, NOME);
        r->COD_PAIS = cds_0150.AsString(i, COD_PAIS);
        // A missing country does not stop the record: the 0150 is still written with the field
        // empty, and the code and name go to the notice so the participant can be found.
        if (r->COD_PAIS.isEmpty())
            geracao::AvisaParticipanteSemPais(m_registro, codigo, r->NOME);
        const QString doc = cds_0150.AsString(i, CNPJ_CPF);
        // The length decides the field: 14 characters go to CNPJ together with the state
        // registration, and anything else goes to CPF with the registration blanked.
        if (doc.size() == 14) {
            r->CNPJ = doc;
            r->IE = cds_0150.AsString(i, IE);
        } else {
            r->CPF = doc;
            r->IE = QString();
        }
        geracao::ConfereDocumentoParticipante(m_registro, codigo, r->NOME, doc);
        r->COD_MUN = cds_0150.Value(i, COD_MUN).toInt();
        r->ENDERECO = cds_0150.AsString(i, ENDERECO);
        r->NUM = cds_0150.AsString(i, NUM);
        r->BAIRRO = cds_0150.AsString(i, BAIRRO);
        m_acomp->AvancaProgresso();
    }

    Gera_Registro_0200_190();

    if (m_opcoes.Bloco1601) {
        // The institutions with launches of the store in the period, each once.
        QSqlQuery q = platform::AbreConsulta(
            m_db,
            QStringLiteral(
                "SELECT i.CNPJ, i.Nome, i.CodMunicipio, i.Endereco, i.Numero, i.Bairro "
                "FROM sped_instituicao_financeira i WHERE i.CNPJ <> :SEM AND EXISTS (SELECT 1 FROM "
                "sped_lancamentos l WHERE l.Lanc_CNPJ_Instituicao_Financ = i.CNPJ AND l.CodLoja_Lanc = :LOJA "
                "AND l.Lancamentos_data BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE)) "
                "ORDER BY i.CNPJ, i.ID"),
            {{QStringLiteral(":SEM"), CNPJ_SEM_INSTITUICAO},
             {QStringLiteral(":LOJA"), m_loja.COD_LOJA},
             {QStringLiteral(":INI"), geracao::TextoData(m_opcoes.Inicio)},
             {QStringLiteral(":FIM"), geracao::TextoData(m_opcoes.Final)}});
        while (platform::ProximaLinha(q)) {
            const QString cnpj = q.value(0).toString();
            // Covers two cases: an institution that is already a party of the documents, and a
            // second registration of the same CNPJ. Either would otherwise produce two 0150 with
            // one code.
            if (participantes.contains(cnpj))
                continue;
            participantes.insert(cnpj);
            efd::TRegistro0150* r = bloco.Registro0150New();
            r->COD_PART = cnpj;
            r->NOME = q.value(1).toString();
            r->COD_PAIS = QStringLiteral("1058");
            if (cnpj.size() == 14) {
                r->CNPJ = cnpj;
                geracao::ConfereDocumentoParticipante(m_registro, cnpj, r->NOME, cnpj, true);
            } else {
                r->CPF = cnpj;
            }
            r->COD_MUN = q.value(2).toInt();
            r->ENDERECO = q.value(3).toString();
            r->NUM = q.value(4).toString();
            r->BAIRRO = q.value(5).toString();
        }
    }
    m_acomp->EscondeProgresso();
}

// Turns the received items into rows of Cds_0200 (items) and Cds_190 (units), and writes them only
// if block H is not going to. It uses up the lists block C left, so a second call would empty both
// tables and find nothing to refill them with.
void TGeracaoICMSIPI::Gera_Registro_0200_190() {
    Cds_0200.EmptyDataSet();
    Cds_190.EmptyDataSet();
    // The items of the month's received documents with XML, in the order of
    // their rows, as block C read them.
    const TColunas0200& c = m_col0200;
    m_acomp->MostraProgresso(static_cast<int>(m_fimDosRecebidos.size()));
    // m_fimDosRecebidos holds, per document, the index just past its last item in
    // m_itensRecebidos, and de carries on from one document to the next. With ends 2, 2 and 5 the
    // first document has items 0 and 1, the second has none, and the third has items 2 to 4.
    // Progress therefore advances per document, not per item.
    std::size_t de = 0;
    for (const std::size_t fim : m_fimDosRecebidos) {
        m_acomp->ProcessaEventos();
        for (; de < fim; ++de) {
            const TItemRecebido& prod = m_itensRecebidos[de];
            const QString digitos = geracao::DigitosDescricao(prod.xProd);
            // The key includes Parte, while COD_ITEM below does not. With cProd 10, digitos 5 and
            // Parte 7 or 8, the keys are 107_C5 and 108_C5, two rows that share the item code
            // 10_C5. escreveTabelasItens later reduces them to one 0200.
            const QString chave = prod.cProd + prod.Parte + QStringLiteral("_C") + digitos;
            int linha = Cds_0200.Locate(chave);
            if (linha < 0) {
                linha = Cds_0200.Append();
                Cds_0200.SetValue(linha, c.CHAVE, chave);
            }
            // These fields are set for found rows as well as new ones, so when a key repeats, the
            // last item read decides description, bar code, unit and NCM.
            Cds_0200.SetValue(linha, c.COD_ITEM, prod.cProd + QStringLiteral("_C") + digitos);
            Cds_0200.SetValue(linha, c.DESCR_ITEM, platform::RemoverTracoEmPe(prod.xProd));
            Cds_0200.SetValue(linha, c.COD_BARRA, geracao::CodigoDeBarras(prod.cEAN));
            Cds_0200.SetValue(linha, c.UNID_INV, prod.uCom);
            Cds_0200.SetValue(linha, c.TIPO_ITEM, QStringLiteral("00 -  MERCADORIA PARA REVENDA"));
            Cds_0200.SetValue(linha, c.COD_NCM, prod.NCM);
            const QString un = Cds_0200.AsString(linha, c.UNID_INV).toUpper();
            if (Cds_190.Locate(un) < 0)
                Cds_190.SetValue(Cds_190.Append(), m_colUN, un);
        }
        m_acomp->AvancaProgresso();
    }
    // clear alone keeps the capacity of the vectors; shrink_to_fit asks for the memory back, as
    // the items are no longer needed once they are in the tables.
    m_itensRecebidos.clear();
    m_itensRecebidos.shrink_to_fit();
    m_fimDosRecebidos.clear();
    m_fimDosRecebidos.shrink_to_fit();
    m_acomp->EscondeProgresso();
    // With an inventory (motive and date) block H writes the tables; with only
    // one of the two chosen, block H doesn't run and the items are written here.
    if (!inventarioCompleto())
        escreveTabelasItens();
}

// Writes one 0190 per unit and then the 0200 records from the tables as they stand. It must run
// once per file, after the last row is added: Gera_Registro_0200_190 calls it without a complete
// inventory, Gera_Bloco_H with one. Nothing here guards against a second call, which would repeat
// every record.
void TGeracaoICMSIPI::escreveTabelasItens() {
    efd::TBloco_0& bloco = *m_sped->Bloco_0();
    const QHash<QString, QString> descricoes = geracao::DescricoesUnidades(m_db);
    for (int i = 0; i < Cds_190.RecordCount(); ++i) {
        efd::TRegistro0190* r = bloco.Registro0190New();
        r->UNID = Cds_190.AsString(i, m_colUN);
        r->DESCR = geracao::DescricaoUnidade(descricoes, r->UNID);
    }
    // One 0200 per item code: the first row of a code is written.
    const TColunas0200& c = m_col0200;
    // For the rows 107_C5 and 108_C5, both with code 10_C5, only the one added first reaches the
    // file, with its own description and unit.
    for (const int i : geracao::PrimeirasLinhas(Cds_0200, c.COD_ITEM)) {
        efd::TRegistro0200* r = bloco.Registro0200New();
        r->COD_ITEM = Cds_0200.AsString(i, c.COD_ITEM);
        r->DESCR_ITEM = Cds_0200.AsString(i, c.DESCR_ITEM);
        r->COD_BARRA = Cds_0200.AsString(i, c.COD_BARRA);
        r->UNID_INV = Cds_0200.AsString(i, c.UNID_INV);
        // The table stores code and text together; the first two characters, here 00, are the code
        // that is converted.
        r->TIPO_ITEM = efd::StrToTipoItem(Cds_0200.AsString(i, c.TIPO_ITEM).left(2));
        r->COD_NCM = Cds_0200.AsString(i, c.COD_NCM);
        r->CEST = QString();
        r->ALIQ_ICMS = QVariant(0.0);
        // Gera_Registro_0200_190 never fills this column; Gera_Bloco_H does, when an inventory
        // item shows up under a second unit. The 0220 is created right after the 0200 it belongs
        // to, so nothing may be created between them.
        const QString conv = Cds_0200.AsString(i, c.UNID_CONV_200);
        if (!conv.isEmpty()) {
            efd::TRegistro0220* r220 = bloco.Registro0220New();
            r220->UNID_CONV = conv;
            r220->FAT_CONV = 12;
            r220->COD_BARRA = QString();
        }
    }
}

// ---- block E ------------------------------------------------------------------

void TGeracaoICMSIPI::Gera_Bloco_E() {
    // Writes the period's own ICMS assessment (E110), then one ICMS-ST assessment per state (E200
    // with E210), and leaves the rest to geraBlocoDifal. A zeroed file ends after E001 and E100.
    // The debit and credit totals and the rows of CdsE200 are only read here, so the documents
    // must have been processed before.
    efd::TBloco_E& bloco = *m_sped->Bloco_E();
    bloco.RegistroE001New()->IND_MOV = efd::TIndMov::imComDados;
    efd::TRegistroE100* e100 = bloco.RegistroE100New();
    e100->DT_INI = m_dtIni;
    e100->DT_FIN = m_dtFin;
    if (m_opcoes.Zerado)
        return;

    // Has to come first: the E110 balance and the per-state balances taken from m_saldosAnteriores
    // below both depend on what the previous period left.
    leSaldosAnteriores();
    const double D = sVL_TOT_DEBITOS;
    const double N = sVL_TOT_CREDITOS_NOVO;
    const Currency saldoAnt = saldoAnterior(registers::TSaldosPeriodo::E110, registers::TSaldosPeriodo::CampoE110);
    const TApuracaoE110 a = ApuraE110(D, N, saldoAnt.toDouble());
    efd::TRegistroE110* e110 = bloco.RegistroE110New();
    e110->VL_TOT_DEBITOS = Currency::fromDouble(D);
    e110->VL_AJ_DEBITOS = Currency();
    e110->VL_TOT_AJ_DEBITOS = Currency();
    e110->VL_ESTORNOS_CRED = Currency();
    e110->VL_TOT_CREDITOS = Currency::fromDouble(a.VL_TOT_CREDITOS);
    e110->VL_AJ_CREDITOS = Currency();
    e110->VL_TOT_AJ_CREDITOS = Currency();
    e110->VL_ESTORNOS_DEB = Currency();
    e110->VL_SLD_CREDOR_ANT = saldoAnt;
    e110->VL_SLD_APURADO = Currency::fromDouble(a.VL_SLD_APURADO);
    e110->VL_TOT_DED = Currency();
    e110->VL_ICMS_RECOLHER = Currency::fromDouble(a.VL_ICMS_RECOLHER);
    e110->VL_SLD_CREDOR_TRANSPORTAR = Currency::fromDouble(a.VL_SLD_CREDOR_TRANSPORTAR);
    e110->DEB_ESP = Currency();
    // Stores the credit to carry forward so that a later period can start from it. The E110
    // balance belongs to the store as a whole and carries no state; the E210 balances below are
    // stored under theirs.
    guardaSaldo(registers::TSaldosPeriodo::E110, registers::TSaldosPeriodo::CampoE110, QString(),
                e110->VL_SLD_CREDOR_TRANSPORTAR);

    // The test is made on the Currency value that was written, not on the double from the
    // calculation, so a residue too small for Currency creates no obligation. A zero amount
    // creates none either.
    if (Currency(e110->VL_ICMS_RECOLHER) > Currency())
        preencheObrigacao(*bloco.RegistroE116New(), QStringLiteral("000"), e110->VL_ICMS_RECOLHER);

    // One E200 per state of the month's parties, then per state that only
    // brings a balance, each with its E210 from the ICMS-ST of its
    // documents' analytic groups and its balance.
    const TColunasE200& c = m_colE200;
    // the balances the previous month left, for the states not given one
    for (const registers::TSaldoPeriodo& s : std::as_const(m_saldosAnteriores))
        if (s.Registro == registers::TSaldosPeriodo::E210 && !SaldoCredorAnteriorST.contains(s.UF))
            SaldoCredorAnteriorST.insert(s.UF, s.Saldo.toDouble());
    // Sorting gives the states that only bring a balance a fixed alphabetical order. If CdsE200
    // has SP and the balances are SP 10.00, RJ 0.00 and MG 50.00, only MG is added: SP already has
    // its row, and a zero balance alone does not call for an E200.
    QStringList saldos = SaldoCredorAnteriorST.keys();
    saldos.sort();
    for (const QString& uf : std::as_const(saldos))
        if (CdsE200.Locate(uf) < 0 && Currency::fromDouble(SaldoCredorAnteriorST.value(uf)) != Currency())
            linhaStDaUf(uf);
    m_acomp->MostraProgresso(CdsE200.RecordCount());
    for (int i = 0; i < CdsE200.RecordCount(); ++i) {
        efd::TRegistroE200* e200 = bloco.RegistroE200New();
        e200->UF = CdsE200.AsString(i, c.UF);
        e200->DT_INI = platform::DateTimeFromQDate(CdsE200.Value(i, c.DT_INI).toDate());
        e200->DT_FIN = platform::DateTimeFromQDate(CdsE200.Value(i, c.DT_FIN).toDate());
        efd::TRegistroE210* e210 = bloco.RegistroE210New();
        // A state with documents but no earlier balance is not in the map, and value then returns
        // 0.
        const double anterior = SaldoCredorAnteriorST.value(e200->UF);
        const double devolucoes = CdsE200.AsFloat(i, c.VL_DEVOL_ST);
        const double ressarcimentos = CdsE200.AsFloat(i, c.VL_RESSARC_ST);
        const double outros = CdsE200.AsFloat(i, c.VL_OUT_CRED_ST);
        const double retencao = CdsE200.AsFloat(i, c.VL_RETENCAO_ST);
        const TApuracaoE210 a = ApuraE210(anterior, devolucoes, ressarcimentos, outros, retencao);
        // The carried balance is left out on purpose of this test: a state present only because of
        // its earlier credit is reported as having no ST operation, even though its E210 has
        // amounts.
        const bool comOperacao = devolucoes != 0 || ressarcimentos != 0 || outros != 0 || retencao != 0;
        e210->IND_MOV_ST = comOperacao ? efd::TMovimentoST::mstComOperacaoST : efd::TMovimentoST::mstSemOperacaoST;
        e210->VL_SLD_CRED_ANT_ST = Currency::fromDouble(anterior);
        e210->VL_DEVOL_ST = Currency::fromDouble(devolucoes);
        e210->VL_RESSARC_ST = Currency::fromDouble(ressarcimentos);
        e210->VL_OUT_CRED_ST = Currency::fromDouble(outros);
        e210->VL_RETENCAO_ST = Currency::fromDouble(retencao);
        e210->VL_SLD_DEV_ANT_ST = Currency::fromDouble(a.VL_SLD_DEV_ANT_ST);
        e210->VL_ICMS_RECOL_ST = Currency::fromDouble(a.VL_ICMS_RECOL_ST);
        e210->VL_SLD_CRED_ST_TRANSPORTAR = Currency::fromDouble(a.VL_SLD_CRED_ST_TRANSPORTAR);
        // What the state's E210 leaves to pay is its E250: ICMS-ST retained on
        // sales to another state (002) or to the store's own (999).
        if (Currency(e210->VL_ICMS_RECOL_ST) > Currency())
            preencheObrigacao(*bloco.RegistroE250New(),
                              e200->UF == m_loja.UF_COMPLETO ? QStringLiteral("999") : QStringLiteral("002"),
                              e210->VL_ICMS_RECOL_ST);
        // Stored for every state of the loop, even when nothing is left to carry.
        guardaSaldo(registers::TSaldosPeriodo::E210, registers::TSaldosPeriodo::CampoE210, e200->UF,
                    e210->VL_SLD_CRED_ST_TRANSPORTAR);
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
    geraBlocoDifal();
}

// ---- block H ------------------------------------------------------------------

namespace {

// The inventory rows of the store on the chosen day.
const QString kFiltroInventario = QStringLiteral(
    " FROM sped_inventariofiscal WHERE Datainventario = CAST(:DATA AS DATE) AND CodLoja_Inventario = :LOJA");

// Supplies both placeholders of kFiltroInventario. The count, the total and the row listing all
// use this pair, so they look at the same store and day; a new placeholder in the filter needs its
// value here.
QVariantMap parametrosInventario(const QDate& dia, int loja) {
    return {{QStringLiteral(":DATA"), geracao::TextoData(dia)}, {QStringLiteral(":LOJA"), loja}};
}

} // namespace

// Tells whether the store has inventory rows on the chosen day. isValid is tested before reading,
// because a query that is not positioned on a row has no value to give.
bool TGeracaoICMSIPI::temInventarioNoDia() const {
    QSqlQuery q = platform::AbreConsulta(m_db, QStringLiteral("SELECT COUNT(*)") + kFiltroInventario,
                                         parametrosInventario(m_opcoes.DataInventario, m_loja.COD_LOJA), true);
    return q.isValid() && q.value(0).toLongLong() > 0;
}

void TGeracaoICMSIPI::Gera_Bloco_H() {
    // Without a complete inventory nothing is created, not even the H001; the item tables were
    // then already written by Gera_Registro_0200_190.
    if (m_opcoes.Zerado || !inventarioCompleto())
        return;
    efd::TBloco_H& bloco = *m_sped->Bloco_H();
    bloco.RegistroH001New()->IND_MOV = efd::TIndMov::imComDados;

    const QString& filtro = kFiltroInventario;
    const QVariantMap params = parametrosInventario(m_opcoes.DataInventario, m_loja.COD_LOJA);
    // Because of the GROUP BY, a day without rows returns no row at all rather than one row with a
    // null sum. temTotal picks that up and the inventory value becomes 0.
    QSqlQuery t = platform::AbreConsulta(m_db,
                                         QStringLiteral("SELECT SUM(Valorcusto * Proestoque) AS VL_INV") + filtro +
                                             QStringLiteral(" GROUP BY CodLoja_Inventario, Datainventario"),
                                         params, true);
    const bool temTotal = t.isValid();
    const double vlInv = temTotal ? t.value(0).toDouble() : 0.0;
    // The rows are of the chosen day; without any (the user chose to go on)
    // it is the day the store declares no stock.
    efd::TRegistroH005* h005 = bloco.RegistroH005New();
    h005->DT_INV = platform::DateTimeFromQDate(m_opcoes.DataInventario);
    h005->VL_INV = Currency::fromDouble(vlInv);
    static const efd::TMotInv motivos[] = {efd::TMotInv::miFinalPeriodo, efd::TMotInv::miMudancaTributacao,
                                           efd::TMotInv::miBaixaCadastral, efd::TMotInv::miRegimePagamento,
                                           efd::TMotInv::miDeterminacaoFiscos};
    // The clamp keeps the index inside the five entries: -1 would give the first motive and 7 the
    // last.
    h005->MOT_INV = motivos[std::clamp(m_opcoes.MotivoInventario, 0, 4)];

    // With a total of zero the H005 stands alone, with no H010 below it.
    if (vlInv > 0) {
        QSqlQuery q =
            platform::AbreConsulta(m_db,
                                   QStringLiteral("SELECT CodProduto, UNIDADE, Descricao, Valorcusto, Proestoque, "
                                                  "Proestoque * Valorcusto AS TOTAL_CUSTO") +
                                       filtro + QStringLiteral(" ORDER BY ID"),
                                   params);
        while (platform::ProximaLinha(q)) {
            const QString codigo = q.value(0).toString();
            const QString unidade = q.value(1).toString();
            efd::TRegistroH010* h010 = bloco.RegistroH010New();
            h010->COD_ITEM = codigo;
            h010->UNID = unidade;
            h010->QTD = q.value(4).toDouble();
            h010->VL_UNIT = q.value(3).toDouble();
            h010->VL_ITEM = Currency::fromDouble(q.value(5).toDouble());
            h010->IND_PROP = efd::TIndProp::piInformante;
            h010->COD_PART = QString();
            h010->TXT_COMPL = QString();
            h010->COD_CTA = QStringLiteral("287");
            h010->VL_ITEM_IR = q.value(5).toDouble();

            // Inventory keys end in the store's CNPJ, unlike those of received items, so an
            // inventory item gets its own row even if its code equals a received COD_ITEM. In that
            // case escreveTabelasItens keeps the received row, which was added earlier.
            const QString chave = codigo + m_loja.CNPJ_COMPLETO;
            const TColunas0200& c = m_col0200;
            int linha = Cds_0200.Locate(chave);
            if (linha < 0) {
                linha = Cds_0200.Append();
                Cds_0200.SetValue(linha, c.CHAVE, chave);
            }
            Cds_0200.SetValue(linha, c.COD_ITEM, codigo);
            Cds_0200.SetValue(linha, c.DESCR_ITEM, q.value(2).toString());
            Cds_0200.SetValue(linha, c.COD_BARRA, QString());
            // Read before UNID_INV is overwritten below. If a code is listed first in CX and then
            // in UN, the row ends with unit UN and conversion unit CX, which yields a 0220. A new
            // row has no unit yet, so it gets an empty conversion and no 0220.
            const QString atual = Cds_0200.AsString(linha, c.UNID_INV);
            if (atual != unidade)
                Cds_0200.SetValue(linha, c.UNID_CONV_200, atual);
            Cds_0200.SetValue(linha, c.UNID_INV, unidade);
            Cds_0200.SetValue(linha, c.TIPO_ITEM, QStringLiteral("00 -  MERCADORIA PARA REVENDA"));
            Cds_0200.SetValue(linha, c.COD_NCM, QString());
            if (Cds_190.Locate(unidade) < 0)
                Cds_190.SetValue(Cds_190.Append(), m_colUN, unidade);
        }
    }
    // Stands outside the test on the total, because the received items still wait in the tables
    // and must be written even when the inventory is empty.
    escreveTabelasItens();
}

} // namespace icms_ipi
