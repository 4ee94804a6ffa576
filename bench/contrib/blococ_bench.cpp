// Building and writing an EFD-Contribuições file whose block C holds N goods
// documents of five items each (C170 for the received ones, C175 for the
// issued ones) and 2,000 consolidated sales groups (C180 with C181 and
// C185), into a private folder. Reports the run's time and the process's
// peak memory; time should grow linearly with N.

#include "sped/contrib/spedpiscofins.h"

#include "platform/datetime.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace contrib;

// Fills one bookkeeping object in memory and times that together with writing it out. The records
// are created through their block and not through a parent record, so only the order of the calls
// tells which document or group a detail belongs to: a parent must be created before its details,
// and the next parent only after them. Each timed pass starts from a new object, sets folder, file
// name and period, fills it and saves last.
void Preenche(TSPEDPisCofins& ASped, int ADocumentos) {
    TRegistro0000* r0000 = ASped.Bloco_0()->Registro0000New();
    r0000->COD_VER = TCodVer::vlVersao320;
    r0000->NOME = QStringLiteral("LOJA MODELO LTDA");
    r0000->CNPJ = QStringLiteral("11222333000181");
    r0000->UF = QStringLiteral("TO");
    r0000->COD_MUN = 1702109;
    ASped.Bloco_0()->Registro0001New()->IND_MOV = sped::TIndMov::imComDados;
    TBloco_C* b = ASped.Bloco_C();
    b->RegistroC001New()->IND_MOV = sped::TIndMov::imComDados;
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    for (int n = 1; n <= ADocumentos; ++n) {
        // Odd numbers are issued and even ones received: 1,000 documents give 500 of each, hence
        // 2,500 C170 and 2,500 C175.
        const bool recebida = n % 2 == 0;
        TRegistroC100* c100 = b->RegistroC100New();
        c100->IND_OPER = recebida ? TIndTipoOper::tpEntradaAquisicao : TIndTipoOper::tpSaidaPrestacao;
        c100->COD_MOD = recebida ? QStringLiteral("55") : QStringLiteral("65");
        c100->SER = QStringLiteral("1");
        c100->NUM_DOC = QString::number(n);
        // The day stays within 1 to 28, inside the period set by the caller: n = 27 gives day 28,
        // n = 28 gives day 1.
        c100->DT_DOC = platform::EncodeDate(2024, 3, 1 + n % 28);
        c100->VL_DOC = 50;
        c100->VL_MERC = 50;
        // Worked on the document's total: 1.65% of 50 is 0.825, rounded to 0.83, whereas the five
        // items carry 0.17 each.
        c100->VL_PIS = platform::Currency::fromString(QStringLiteral("0.83"));
        c100->VL_COFINS = platform::Currency::fromString(QStringLiteral("3.80"));
        for (int item = 1; item <= 5; ++item) {
            if (recebida) {
                TRegistroC170* c170 = b->RegistroC170New();
                c170->NUM_ITEM = QString::number(item);
                c170->COD_ITEM = QStringLiteral("ITEM%1").arg(item);
                c170->QTD = 2.0;
                c170->UNID = QStringLiteral("UN");
                c170->VL_ITEM = 10;
                c170->CFOP = QStringLiteral("1102");
                c170->VL_BC_PIS = 10.0;
                c170->ALIQ_PIS_PERC = 1.65;
                c170->VL_PIS = 0.17;
                c170->VL_BC_COFINS = 10.0;
                c170->ALIQ_COFINS_PERC = 7.6;
                c170->VL_COFINS = 0.76;
            } else {
                TRegistroC175* c175 = b->RegistroC175New();
                c175->CFOP = QStringLiteral("5102");
                c175->VL_OPR = 10.0;
                c175->VL_BC_PIS = 10.0;
                c175->ALIQ_PIS = 1.65;
                c175->VL_PIS = 0.17;
                c175->VL_BC_COFINS = 10.0;
                c175->ALIQ_COFINS = 7.6;
                c175->VL_COFINS = 0.76;
            }
        }
    }
    // This part does not depend on ADocumentos. It adds 6,000 records, so going from 1,000 to
    // 10,000 documents takes these loops from 12,000 to 66,000 records, 5.5 times and not ten.
    for (int n = 1; n <= 2000; ++n) {
        TRegistroC180* c180 = b->RegistroC180New();
        c180->COD_MOD = QStringLiteral("65");
        c180->COD_ITEM = QStringLiteral("ITEM%1").arg(n);
        c180->VL_TOT_ITEM = 100;
        TRegistroC181* c181 = b->RegistroC181New();
        c181->CFOP = QStringLiteral("5102");
        c181->VL_ITEM = 100;
        c181->VL_PIS = 1.65;
        TRegistroC185* c185 = b->RegistroC185New();
        c185->CFOP = QStringLiteral("5102");
        c185->VL_ITEM = 100;
        c185->VL_COFINS = 7.6;
    }
}

void BM_BlocoC(benchmark::State& state) {
    const int documentos = static_cast<int>(state.range(0));
    QTemporaryDir pasta;
    for (auto _ : state) {
        TSPEDPisCofins sped;
        sped.SetPath(pasta.path());
        sped.SetArquivo(QStringLiteral("EFD.txt"));
        sped.SetLinhasBuffer(1000);
        const QDate ini(2024, 3, 1);
        sped.SetDT_INI(platform::DateTimeFromQDate(ini));
        // Last day of the month: 1 March plus one month is 1 April, less one day is 31 March.
        sped.SetDT_FIN(platform::DateTimeFromQDate(ini.addMonths(1).addDays(-1)));
        Preenche(sped, documentos);
        sped.SaveFileTXT();
    }
    // The peak belongs to the whole process and never falls, so a later size also includes the
    // earlier one's. Linux gives it in kilobytes, hence the division by 1024.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["C100"] = documentos;
    state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BlocoC)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
