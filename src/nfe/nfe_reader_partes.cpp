// Identification with its referenced documents, and the parties.

#include "nfe/nfe_conversao.h"
#include "nfe/nfe_reader.h"

namespace nfe {

namespace {
// Integer read as a number and turned back into its decimal text.
QString comoTexto(int valor) {
    // Leading zeros are lost and zero gives "0", not an empty text.
    return QString::number(valor);
}
} // namespace

// Runs first among the readers LerXml calls, since lerImpostos later relies on tpNF. Without an
// ide group it returns at once and leaves Ide, its reference list included, as it was. The version
// decides which tags are tried: 3.1 reads idDest, indFinal and indPres but not indIntermed, which
// starts at 4.0.
void TNFeR::lerIdentificacao(double versao) {
    TIde& ide = NFe->Ide;
    if (!Leitor.Extrai(1, QStringLiteral("ide")))
        return;
    ide.cUF = inteiro("cUF");
    ide.cNF = inteiro("cNF");
    // A number that reads as 0 is stored as -2, so code using cNF does not find 0 after this
    // method has read the group.
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = str("natOp");
    ide.indPag = cod(StrToIndpag, "indPag");
    ide.modelo = inteiro("mod");
    ide.serie = inteiro("serie");
    ide.nNF = inteiro("nNF");
    // Before 3.0 the dates and the exit time are separate tags; from 3.0 on, dhEmi and dhSaiEnt
    // each carry date and time together, and hSaiEnt is not set.
    if (versao < 3.0) {
        ide.dEmi = data("dEmi");
        ide.dSaiEnt = data("dSaiEnt");
        ide.hSaiEnt = data("hSaiEnt", tcHor);
    } else {
        ide.dEmi = data("dhEmi", tcDatHor);
        ide.dSaiEnt = data("dhSaiEnt", tcDatHor);
    }
    ide.tpNF = cod(StrToTpNF, "tpNF");
    if (versao >= 3.0)
        ide.idDest = cod(StrToDestinoOperacao, "idDest");
    ide.cMunFG = inteiro("cMunFG");
    ide.tpImp = cod(StrToTpImp, "tpImp");
    ide.tpEmis = cod(StrToTpEmis, "tpEmis");
    ide.cDV = inteiro("cDV");
    ide.tpAmb = cod(StrToTpAmb, "tpAmb");
    ide.finNFe = cod(StrToFinNFe, "finNFe");
    if (versao >= 3.0) {
        ide.indFinal = cod(StrToConsumidorFinal, "indFinal");
        ide.indPres = cod(StrToPresencaComprador, "indPres");
    }
    if (versao >= 4.0)
        ide.indIntermed = cod(StrToIndIntermed, "indIntermed");
    ide.procEmi = cod(StrToprocEmi, "procEmi");
    ide.verProc = str("verProc");
    ide.dhCont = data("dhCont", tcDatHor);
    ide.xJust = str("xJust");

    // Referenced documents, every field from the NFref group itself.
    Leitor.Extrai(1, QStringLiteral("ide"));
    ide.NFref.Clear();
    // Occurrences are counted from 1 until one is not found, with one list entry for each NFref.
    for (int i = 1; Leitor.Extrai(2, QStringLiteral("NFref"), QString(), i); ++i) {
        TNFrefCollectionItem* ref = ide.NFref.New();
        ref->refNFe = esp("refNFe");
        ref->refNFeSig = esp("refNFeSig");
        // refNF is read as if it were a field, just to see whether it has content. The check
        // matters because refNF and refNFP share tags such as cUF, AAMM and nNF, all read from the
        // surrounding NFref: it decides which of the two structures receives them.
        if (!esp("refNF").trimmed().isEmpty()) {
            ref->RefNF.cUF = inteiro("cUF");
            ref->RefNF.AAMM = esp("AAMM");
            ref->RefNF.CNPJ = esp("CNPJ");
            ref->RefNF.modelo = comoTexto(inteiro("mod")).toInt();
            ref->RefNF.serie = inteiro("serie");
            ref->RefNF.nNF = inteiro("nNF");
        }
        if (!esp("refNFP").trimmed().isEmpty()) {
            ref->RefNFP.cUF = inteiro("cUF");
            ref->RefNFP.AAMM = esp("AAMM");
            ref->RefNFP.CNPJCPF = Leitor.rCampoCNPJCPF();
            ref->RefNFP.IE = esp("IE");
            // The model is text here but a number in RefNF, so "04" is stored as "4".
            ref->RefNFP.modelo = comoTexto(inteiro("mod"));
            ref->RefNFP.serie = inteiro("serie");
            ref->RefNFP.nNF = inteiro("nNF");
        }
        ref->refCTe = esp("refCTe");
        ref->RefECF.modelo = cod(StrToECFModRef, "mod");
        ref->RefECF.nECF = str("nECF");
        ref->RefECF.nCOO = str("nCOO");
    }
}

// The address group `grupo` of the party `parte`, when both are there; the
// country Brazil when the group names none.
void TNFeR::lerEndereco(QStringView parte, QStringView grupo, TEndereco& e) {
    // Selects the party again by itself, so callers need not leave it current. The second search
    // runs only if the first succeeds, and if either group is missing the address stays untouched,
    // without the default country.
    if (!Leitor.Extrai(1, parte) || !Leitor.Extrai(2, grupo))
        return;
    e.xLgr = str("xLgr");
    e.nro = str("nro");
    e.xCpl = str("xCpl");
    e.xBairro = str("xBairro");
    e.cMun = inteiro("cMun");
    e.xMun = str("xMun");
    e.UF = str("UF");
    // As an integer the postal code loses its leading zeros: "01001000" is held as 1001000, and
    // must be padded to eight digits to be shown.
    e.CEP = inteiro("CEP");
    e.cPais = inteiro("cPais");
    // Code and name are defaulted separately: a group with cPais 1058 and no xPais still gets the
    // name.
    if (e.cPais == 0)
        e.cPais = 1058;
    e.xPais = str("xPais");
    if (e.xPais.isEmpty())
        e.xPais = QStringLiteral("BRASIL");
    e.fone = str("fone");
}

void TNFeR::lerEmitente() {
    TEmit& emitente = NFe->Emit;
    if (Leitor.Extrai(1, QStringLiteral("emit"))) {
        emitente.CNPJCPF = Leitor.rCampoCNPJCPF();
        emitente.xNome = str("xNome");
        emitente.xFant = str("xFant");
        emitente.IE = str("IE");
        emitente.IEST = str("IEST");
        emitente.IM = str("IM");
        emitente.CNAE = str("CNAE");
        emitente.CRT = cod(StrToCRT, "CRT");
    }
    // Stands outside the if because lerEndereco checks for emit on its own. It also changes the
    // current group, so the fields of emit have to be read before it.
    lerEndereco(u"emit", u"enderEmit", emitente.EnderEmit);
    if (Leitor.Extrai(1, QStringLiteral("avulsa"))) {
        TAvulsa& a = NFe->Avulsa;
        a.CNPJ = str("CNPJ");
        a.xOrgao = str("xOrgao");
        a.matr = str("matr");
        a.xAgente = str("xAgente");
        a.fone = str("fone");
        a.UF = str("UF");
        a.nDAR = str("nDAR");
        a.dEmi = data("dEmi");
        a.vDAR = dec("vDAR");
        a.repEmi = str("repEmi");
        a.dPag = data("dPag");
    }
}

void TNFeR::lerDestinatario(double versao) {
    TDest& dest = NFe->Dest;
    if (!Leitor.Extrai(1, QStringLiteral("dest"))) {
        // A document without a recipient still gets a definite indicator, non-contributor; the
        // other fields of Dest are left alone.
        dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
        return;
    }
    dest.CNPJCPF = Leitor.rCampoCNPJCPF();
    if (versao >= 3.0)
        dest.idEstrangeiro = str("idEstrangeiro");
    dest.xNome = str("xNome");
    // Below version 3.0 the indicator is not read and keeps the model's value.
    if (versao >= 3.0)
        dest.indIEDest = cod(StrToindIEDest, "indIEDest");
    dest.IE = str("IE");
    dest.ISUF = str("ISUF");
    if (versao >= 3.0)
        dest.IM = str("IM");
    dest.Email = str("email");

    lerEndereco(u"dest", u"enderDest", dest.EnderDest);
}

void TNFeR::lerLocais() {
    // Reads from whatever group is current, so it must be called directly after a successful
    // Extrai. Unlike lerEndereco, it puts in no default country: cPais and xPais stay as read.
    auto lerLocal = [this](TLocal& l) {
        l.CNPJCPF = Leitor.rCampoCNPJCPF();
        l.xNome = str("xNome");
        l.xLgr = str("xLgr");
        l.nro = str("nro");
        l.xCpl = str("xCpl");
        l.xBairro = str("xBairro");
        l.cMun = inteiro("cMun");
        l.xMun = str("xMun");
        l.UF = str("UF");
        l.CEP = inteiro("CEP");
        l.cPais = inteiro("cPais");
        l.xPais = str("xPais");
        l.fone = str("fone");
        l.Email = str("email");
        l.IE = str("IE");
    };
    if (Leitor.Extrai(1, QStringLiteral("retirada")))
        lerLocal(NFe->Retirada);
    if (Leitor.Extrai(1, QStringLiteral("entrega")))
        lerLocal(NFe->Entrega);

    NFe->autXML.Clear();
    // autXML repeats directly at level 1, so the index alone moves from one to the next; repeated
    // CNPJ or CPF values each keep their own entry.
    for (int i = 1; Leitor.Extrai(1, QStringLiteral("autXML"), QString(), i); ++i)
        NFe->autXML.New()->CNPJCPF = Leitor.rCampoCNPJCPF();
}

} // namespace nfe
