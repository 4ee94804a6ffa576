// What one month of the EFD ICMS/IPI file takes from the month before and
// leaves to the next (registers::TSaldosPeriodo), the obligations to pay of
// block E, and the interstate DIFAL: C101 under its NF-e, one E300 with its
// E310 and E316 per state of destination.

#include "geracao_icms_ipi.h"

#include "nfe/notasfiscais.h"
#include "platform/consulta.h"
#include "platform/errors.h"

#include <QLocale>

namespace icms_ipi {

using platform::Currency;
using registers::TSaldosPeriodo;

namespace {

// "1.234,56", as the log shows amounts.
QString textoValor(Currency v) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
}

// What a state's balance is of, in the log.
QString doQue(const registers::TSaldoPeriodo& s) {
    // A balance of ICMS-ST has a single kind per state, so the register alone names it; for the
    // others Campo tells the poverty fund from the DIFAL. Rows of E110 don't come here, as
    // leSaldosAnteriores words them itself.
    if (s.Registro == TSaldosPeriodo::E210)
        return QStringLiteral("de ICMS-ST");
    return s.Campo == TSaldosPeriodo::CampoFcp ? QStringLiteral("de FCP") : QStringLiteral("de DIFAL");
}

// What is due and what is carried of debits against credits (the balance
// brought forward among them).
struct TResultado {
    Currency Devido, Transportar;
};
TResultado apura(Currency debitos, Currency creditos) {
    // One side of the result is zero in every case. Debits of 100,00 against credits of 130,00
    // give x = -30,00, so nothing is due and 30,00 is carried on; debits of 130,00 against 100,00
    // give 30,00 due and nothing carried.
    const Currency x = debitos - creditos;
    return x > Currency() ? TResultado{x, Currency()} : TResultado{Currency(), -x};
}

} // namespace

// Fills the fields that the obligation records share, so the caller only creates the record and
// chooses its code and amount. It doesn't test the amount: geraBlocoDifal calls it for a positive
// one only.
void TGeracaoICMSIPI::preencheObrigacao(efd::TCamposObrigacao& r, const QString& codOr, Currency valor) const {
    r.COD_OR = codOr;
    r.VL_OR = valor;
    // The due date is counted in days from the end of the period: a period that ends on 31 January
    // falls due on 9 February.
    r.DT_VCTO = m_dtFin + 9;
    // The reference month is the month of the final date, without a separator: 012023 for January
    // 2023.
    r.MES_REF = m_opcoes.Final.toString(QStringLiteral("MMyyyy"));
    r.NUM_PROC = QString();
    r.IND_PROC = efd::TOrigemProcesso::opNenhum;
    // The store's own revenue code wins; 110 stands in only when the store has none.
    r.COD_REC =
        m_loja.CODIGO_RECEITA_REGISTRO_E116.isEmpty() ? QStringLiteral("110") : m_loja.CODIGO_RECEITA_REGISTRO_E116;
}

// ---- the balances of the month before and of this month ----------------------

void TGeracaoICMSIPI::leSaldosAnteriores() {
    // The month before is taken from the start date, while gravaSaldos files this month's balances
    // under the period of that same date. Both must keep using Inicio, or the next month would
    // look for its balances under another period.
    const int periodo = registers::PeriodoAnterior(registers::PeriodoDoMes(m_opcoes.Inicio));
    const QString mes = registers::TextoPeriodo(periodo);
    m_saldosAnteriores = TSaldosPeriodo(m_db).Le(m_loja.COD_LOJA, periodo, registers::TArquivoSaldo::IcmsIpi);
    // Emptied here so that a second run on the same object doesn't store the balances of the first
    // one again. This method must therefore run before the first guardaSaldo of the run.
    m_saldosDoPeriodo.clear();
    // Set by the mere presence of an E110 row, even one with a zero balance: zero means the month
    // before left nothing, no row means that nobody knows, and only the second case deserves the
    // warning.
    bool temE110 = false;
    for (const registers::TSaldoPeriodo& s : std::as_const(m_saldosAnteriores)) {
        const QString origem = s.Informado ? QStringLiteral("informado") : QStringLiteral("gerado");
        if (s.Registro == TSaldosPeriodo::E110) {
            temE110 = true;
            if (s.Saldo > Currency())
                log(QStringLiteral("- "), QStringLiteral("Saldo credor do período anterior (%1, %2): %3")
                                              .arg(mes, origem, textoValor(s.Saldo)));
        } else if (s.Saldo > Currency()) {
            log(QStringLiteral("- "), QStringLiteral("Saldo credor %1 de %2 do período anterior (%3, %4): %5")
                                          .arg(doQue(s), s.UF, mes, origem, textoValor(s.Saldo)));
        }
    }
    if (!temE110)
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! O período anterior (%1) não tem saldo credor de ICMS gravado: o arquivo desse mês "
                           "não foi gerado por este programa, nem o saldo foi informado. O E110 começa com "
                           "VL_SLD_CREDOR_ANT 0,00. Se a loja tinha saldo credor a transportar (de ICMS, de ICMS-ST ou "
                           "de DIFAL), informe-o na janela \"%2\" (menu \"Bloco 1601\") e gere o arquivo novamente.")
                .arg(mes, TSaldosPeriodo::NomeJanela));
}

Currency TGeracaoICMSIPI::saldoAnterior(const QString& registro, const QString& campo, const QString& uf) const {
    // Register, field and state must all match. Two fields of the same state, such as DIFAL and
    // FCP in E310, are separate rows and must not be added up.
    for (const registers::TSaldoPeriodo& s : m_saldosAnteriores)
        if (s.Registro == registro && s.Campo == campo && s.UF == uf)
            return s.Saldo;
    return {};
}

void TGeracaoICMSIPI::guardaSaldo(const QString& registro, const QString& campo, const QString& uf, Currency saldo) {
    registers::TSaldoPeriodo s;
    s.Registro = registro;
    s.Campo = campo;
    s.UF = uf;
    // A balance that isn't positive is kept as a row of zero instead of being left out, so the
    // next month can tell a computed zero from a month without data.
    s.Saldo = saldo > Currency() ? saldo : Currency();
    m_saldosDoPeriodo << s;
}

void TGeracaoICMSIPI::gravaSaldos() {
    const int periodo = registers::PeriodoDoMes(m_opcoes.Inicio);
    try {
        TSaldosPeriodo(m_db).SubstituiGerados(m_loja.COD_LOJA, periodo, registers::TArquivoSaldo::IcmsIpi,
                                              m_saldosDoPeriodo);
    } catch (const platform::Exception& e) {
        // Only a lost connection is thrown on, for the caller to handle. Any other failure ends
        // here as a warning, because the file is already on disk and remains valid without the
        // stored balances.
        if (platform::EhConexaoPerdida(e))
            throw;
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! O arquivo foi gravado, mas os saldos que este período deixa ao próximo não: %1 "
                           "Gere o arquivo novamente para que o próximo período os encontre, ou informe-os na janela "
                           "\"%2\".")
                .arg(e.message(), TSaldosPeriodo::NomeJanela));
    }
}

// ---- DIFAL ---------------------------------------------------------------------

void TGeracaoICMSIPI::gravaC101(const nfe::TNFe& NFe, const efd::TRegistroC100& C100, bool propria,
                                const QString& ufParte) {
    if (NFe.Ide.modelo != 55)
        return;
    const auto& tot = NFe.Total.ICMSTot;
    // The totals are looked at first and the items only when all three are zero. An item with a
    // DIFAL base above zero is then enough for a C101, which is written with zero amounts.
    bool temDifal = tot.vFCPUFDest > Currency() || tot.vICMSUFDest > Currency() || tot.vICMSUFRemet > Currency();
    for (int i = 0; !temDifal && i < NFe.Det.Count(); ++i)
        temDifal = NFe.Det.GetItem(i)->Imposto.ICMSUFDest.vBCUFDest > Currency();
    if (!temDifal)
        return;
    efd::TRegistroC101* c101 = m_sped->Bloco_C()->RegistroC101New();
    c101->VL_FCP_UF_DEST = tot.vFCPUFDest;
    c101->VL_ICMS_UF_DEST = tot.vICMSUFDest;
    c101->VL_ICMS_UF_REM = tot.vICMSUFRemet;
    // The state of destination settles what the store's own documents
    // carry: a sale's share as debits, a return's (whose NF-e gives the
    // destination's share as the sender's) as credits.
    if (!propria || ufParte.isEmpty() || ufParte == QLatin1String("EX") || ufParte == m_loja.UF_COMPLETO)
        return;
    // The lookup creates the state with zeros when it is new. A document whose amounts are all
    // zero thus still marks its state as one with operations, which geraBlocoDifal reads through
    // m_difal.contains.
    TDifalDaUf& d = m_difal[ufParte];
    if (C100.IND_OPER == efd::TIndOper::tpSaidaPrestacao) {
        d.DebitoDifal += tot.vICMSUFDest;
        d.DebitoFcp += tot.vFCPUFDest;
    } else {
        d.CreditoDifal += tot.vICMSUFRemet;
        d.CreditoFcp += tot.vFCPUFDest;
    }
}

void TGeracaoICMSIPI::geraBlocoDifal() {
    // The states of this month's C101, and those with a balance brought
    // forward, which goes on.
    QMap<QString, TDifalDaUf> estados = m_difal;
    // The bare lookup adds the state with zero movement and leaves one that is already there
    // untouched. Without it, a credit of a state with no document this month would drop out of the
    // file and of the balances for the next month.
    for (const registers::TSaldoPeriodo& s : std::as_const(m_saldosAnteriores))
        if (s.Registro == TSaldosPeriodo::E310 && s.Saldo > Currency() && s.UF != m_loja.UF_COMPLETO)
            estados[s.UF];
    efd::TBloco_E& bloco = *m_sped->Bloco_E();
    for (auto it = estados.cbegin(); it != estados.cend(); ++it) {
        const QString& uf = it.key();
        const TDifalDaUf& d = it.value();
        efd::TRegistroE300* e300 = bloco.RegistroE300New();
        e300->UF = uf;
        e300->DT_INI = m_dtIni;
        e300->DT_FIN = m_dtFin;
        efd::TRegistroE310* e310 = bloco.RegistroE310New();
        // Asked of m_difal and not of estados, which also holds the states that are there only for
        // their old balance.
        e310->IND_MOV_DIFAL = m_difal.contains(uf) ? efd::TMovimentoDIFAL::mDifalComOperacaoICMS
                                                   : efd::TMovimentoDIFAL::mDifalSemOperacaoICMS;
        const Currency antDifal = saldoAnterior(TSaldosPeriodo::E310, TSaldosPeriodo::CampoDifal, uf);
        const Currency antFcp = saldoAnterior(TSaldosPeriodo::E310, TSaldosPeriodo::CampoFcp, uf);
        // The balance brought forward counts as one more credit. With debits of 500,00, a balance
        // of 120,00 and credits of 80,00, 300,00 is due; with a balance of 450,00 instead, nothing
        // is due and 30,00 goes to the next month.
        const TResultado difal = apura(d.DebitoDifal, antDifal + d.CreditoDifal);
        const TResultado fcp = apura(d.DebitoFcp, antFcp + d.CreditoFcp);
        e310->VL_SLD_CRED_ANT_DIF = antDifal;
        e310->VL_TOT_DEBITOS_DIFAL = d.DebitoDifal;
        e310->VL_TOT_CREDITOS_DIFAL = d.CreditoDifal;
        e310->VL_SLD_DEV_ANT_DIFAL = difal.Devido;
        e310->VL_RECOL_DIFAL = difal.Devido;
        e310->VL_SLD_CRED_TRANSPORTAR_DIFAL = difal.Transportar;
        e310->VL_SLD_CRED_ANT_FCP = antFcp;
        e310->VL_TOT_DEB_FCP = d.DebitoFcp;
        e310->VL_TOT_CRED_FCP = d.CreditoFcp;
        e310->VL_SLD_DEV_ANT_FCP = fcp.Devido;
        e310->VL_RECOL_FCP = fcp.Devido;
        e310->VL_SLD_CRED_TRANSPORTAR_FCP = fcp.Transportar;
        // the fields of a period up to 2016, which kept both together
        e310->VL_RECOL = difal.Devido + fcp.Devido;
        e310->VL_SLD_CRED_TRANSPORTAR = difal.Transportar + fcp.Transportar;
        // Both balances are kept for each state, zero or not, and are the ones saldoAnterior finds
        // when the next month is generated.
        guardaSaldo(TSaldosPeriodo::E310, TSaldosPeriodo::CampoDifal, uf, difal.Transportar);
        guardaSaldo(TSaldosPeriodo::E310, TSaldosPeriodo::CampoFcp, uf, fcp.Transportar);
        // the DIFAL as ICMS due, the poverty fund as its additional rate
        if (difal.Devido > Currency())
            preencheObrigacao(*bloco.RegistroE316New(), QStringLiteral("000"), difal.Devido);
        // DIFAL and poverty fund are paid as separate obligations, so one state can have two E316
        // records, one, or none when its credits cover its debits.
        if (fcp.Devido > Currency())
            preencheObrigacao(*bloco.RegistroE316New(), QStringLiteral("006"), fcp.Devido);
    }
}

} // namespace icms_ipi
