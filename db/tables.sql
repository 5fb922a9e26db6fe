-- The tables of the shared database, as far as the daemon reads or writes them.
-- Written for SQL Server; tools/sandbox/schema.cpp respells a few words for SQLite and PostgreSQL.
-- 1753-01-01 stands for the empty date.

-- Row 0 is the company. A row 7 switches sessions to identification by Windows user name.
CREATE TABLE EMPRES (
    Cod_empres SMALLINT       DEFAULT 0,
    Des_empres CHAR(40)       DEFAULT '',
    Ruc_empres CHAR(14)       DEFAULT '',
    EmprCertif CHAR(100)      DEFAULT '',            -- certificate file
    EmprCertPw CHAR(20)       DEFAULT '',            -- its password, in stored form
    EmprAlElec DATE           DEFAULT '1753-01-01',  -- start of e-invoicing
    EmprEMailC CHAR(50)       DEFAULT '',            -- mailbox address
    EmprWeb    CHAR(100)      DEFAULT '',            -- mail host
    PRIMARY KEY (Cod_empres)
);

-- Branches.
CREATE TABLE SUCU (
    SucuCod    SMALLINT       DEFAULT 0,
    SucuCnfTMO CHAR(1)        DEFAULT '',
    SucuNom    CHAR(25)       DEFAULT '',
    SucuDir    CHAR(40)       DEFAULT '',
    SucuTel    CHAR(25)       DEFAULT '',
    SucuTime   DATETIME       DEFAULT '1753-01-01',
    SucuWait   SMALLINT       DEFAULT 0,
    YEmprCod   CHAR(2)        DEFAULT '',
    SucuRuc    CHAR(14)       DEFAULT '',
    SucuFPerPa CHAR(40)       DEFAULT '',            -- base of FOTOPER
    SucuFProPa CHAR(40)       DEFAULT '',            -- base of FOTOPRO
    SucuDGIPat CHAR(40)       DEFAULT '',            -- base of EFACTUR
    SucuCDGI   SMALLINT       DEFAULT 0,             -- the branch's number at DGI
    PRIMARY KEY (SucuCod)
);

-- Workstations. A blank base folder means the branch's.
CREATE TABLE LOGIN (
    LogiWkSt   CHAR(10)       DEFAULT '',
    WkStDesc   CHAR(30)       DEFAULT '',
    WkstUsua   SMALLINT       DEFAULT 0,             -- who is logged in; 0 for nobody
    SucuCod    SMALLINT       DEFAULT 0,
    WkstRemoto CHAR(1)        DEFAULT '',
    WkStFPerPa CHAR(40)       DEFAULT '',
    WkStFProPa CHAR(40)       DEFAULT '',
    WkstDGIPat CHAR(40)       DEFAULT '',
    WKstModulo CHAR(3)        DEFAULT '',
    WkstDTip   CHAR(7)        DEFAULT '',
    WkstDNro   INTEGER        DEFAULT 0,
    RollNro    INTEGER        DEFAULT 0,
    RollSer    CHAR(2)        DEFAULT '',
    WksSeNr    CHAR(30)       DEFAULT '',
    ResPedi    INTEGER        DEFAULT 0,
    Cod_sector INTEGER        DEFAULT 0,
    Cod_seccio INTEGER        DEFAULT 0,
    PRIMARY KEY (LogiWkSt)
);

-- Users. 666 is the company mailbox, 667 the daemon.
CREATE TABLE USUARI (
    UsuaCod    SMALLINT       DEFAULT 0,
    UsuaNom    CHAR(10)       DEFAULT '',
    UsuaPwd    CHAR(10)       DEFAULT '',            -- in stored form
    UsuaWNom   CHAR(20)       DEFAULT '',            -- Windows login name
    UsuaWkSt   CHAR(20)       DEFAULT '',
    UsuaDefSuc SMALLINT       DEFAULT 0,
    PRIMARY KEY (UsuaCod)
);
CREATE INDEX USUARI_by_login ON USUARI (UsuaWNom);

-- One line for each notable act.
CREATE TABLE AUDITO (
    AudiFecha  DATE           DEFAULT '1753-01-01',
    AudiHora   CHAR(12)       DEFAULT '',
    UsuaCod    SMALLINT       DEFAULT 0,
    LogiWkSt   CHAR(10)       DEFAULT '',
    AudiTexto  CHAR(80)       DEFAULT '',
    PRIMARY KEY (AudiFecha, AudiHora)
);
CREATE INDEX AUDITO_by_workstation ON AUDITO (LogiWkSt);

-- Accounting parameters.
CREATE TABLE CONPRE (
    Con_pre    SMALLINT       DEFAULT 0,
    AuxGCI     CHAR(1)        DEFAULT '',
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY (Con_pre)
);

-- Fiscal documents. DocuTip is a type code of VDTIPO and a series of two characters.
CREATE TABLE DOCUME (
    DocuTip    CHAR(7)        DEFAULT '',
    DocuNro    INTEGER        DEFAULT 0,
    DocuStatus SMALLINT       DEFAULT 0,             -- 0 or more: live
    DocuFchEmi DATE           DEFAULT '1753-01-01',  -- issue date
    SucuCod    SMALLINT       DEFAULT 1,
    Nro_deudor INTEGER        DEFAULT 0,
    DocuMoneda SMALLINT       DEFAULT 1,
    DocuCotiza NUMERIC(12, 4) DEFAULT 0,
    DocuMerca  NUMERIC(14, 2) DEFAULT 0,             -- the net of a document without lines
    DocuPorIva NUMERIC(5, 2)  DEFAULT 0,
    DocuDto1   NUMERIC(5, 2)  DEFAULT 0,
    DocuDto2   NUMERIC(5, 2)  DEFAULT 0,
    DocuAfcTip CHAR(7)        DEFAULT '',            -- the document that a note affects
    DocuAfcNro INTEGER        DEFAULT 0,
    DocuAfcFch DATE           DEFAULT '1753-01-01',
    CarpTipo   CHAR(4)        DEFAULT '',
    CarpNro    INTEGER        DEFAULT 0,
    DocuComent CHAR(60)       DEFAULT '',
    DocuAdenda VARCHAR(MAX)   DEFAULT '',
    DocuStatDG SMALLINT       DEFAULT 0,             -- state towards DGI; from here on the daemon writes
    DocuSobre  CHAR(40)       DEFAULT '',            -- envelope reference
    DocuFirmaT CHAR(25)       DEFAULT '',
    DocuFirmaF DATE           DEFAULT '1753-01-01',
    DocuIdResp NUMERIC(10, 0) DEFAULT 0,
    DocuDigest CHAR(30)       DEFAULT '',
    DocuXML    VARCHAR(MAX)   DEFAULT '',
    PRIMARY KEY (DocuTip, DocuNro)
);
CREATE INDEX DOCUME_by_issue_date ON DOCUME (DocuFchEmi, DocuTip, DocuNro);
CREATE INDEX DOCUME_by_state ON DOCUME (DocuStatDG, DocuFchEmi);
CREATE INDEX DOCUME_by_signature_date ON DOCUME (DocuFirmaF, DocuTip, SucuCod, DocuNro);

-- Document lines.
CREATE TABLE DOCULI (
    DocuTip    CHAR(7)        DEFAULT '',
    DocuNro    INTEGER        DEFAULT 0,
    DocuNroLin SMALLINT       DEFAULT 0,
    DocuCantid NUMERIC(14, 4) DEFAULT 0,
    Precio     NUMERIC(15, 5) DEFAULT 0,
    DocuNetoLi NUMERIC(14, 2) DEFAULT 0,
    Por_iva    NUMERIC(5, 2)  DEFAULT 0,             -- VAT or withholding percentage
    DLinIndFac SMALLINT       DEFAULT 0,             -- DGI's billing indicator
    PRIMARY KEY (DocuTip, DocuNro, DocuNroLin)
);

-- Due dates of a document.
CREATE TABLE VENCIM (
    DocuTip    CHAR(7)        DEFAULT '',
    DocuNro    INTEGER        DEFAULT 0,
    DocuFchVto DATE           DEFAULT '1753-01-01',
    DocuMonto  NUMERIC(14, 2) DEFAULT 0,
    VencTipo   CHAR(3)        DEFAULT ''
);
CREATE INDEX VENCIM_by_document ON VENCIM (DocuTip, DocuNro, DocuFchVto);

-- Export folders.
CREATE TABLE FOLDER (
    CarpTipo   CHAR(4)        DEFAULT '',
    CarpNro    INTEGER        DEFAULT 0,
    CarpFchIni DATE           DEFAULT '1753-01-01',
    PRIMARY KEY (CarpTipo, CarpNro)
);

-- Clients.
CREATE TABLE DEUDOR (
    Nro_deudor INTEGER        DEFAULT 0,
    Nom_deudor CHAR(30)       DEFAULT '',
    Ruc_deudor CHAR(20)       DEFAULT '',
    CateTip    SMALLINT       DEFAULT 0,
    DeudFAElec DATE           DEFAULT '1753-01-01',  -- since when DGI lists it as an electronic receiver
    ClieMail2  CHAR(50)       DEFAULT '',
    PRIMARY KEY (Nro_deudor)
);
CREATE INDEX DEUDOR_by_ruc ON DEUDOR (Ruc_deudor);

-- Suppliers.
CREATE TABLE ACREED (
    Nro_acreed INTEGER        DEFAULT 0,
    Nom_acreed CHAR(30)       DEFAULT '',
    Ruc_acreed CHAR(14)       DEFAULT '',
    ProvFAElec DATE           DEFAULT '1753-01-01',
    PRIMARY KEY (Nro_acreed)
);
CREATE INDEX ACREED_by_ruc ON ACREED (Ruc_acreed);

-- Document types and their CFE type numbers.
CREATE TABLE VDTIPO (
    VDTiTip    CHAR(5)        DEFAULT '',
    VDocuDGI   SMALLINT       DEFAULT 0,
    PRIMARY KEY (VDTiTip)
);

-- CAE ranges of a document type.
CREATE TABLE CAETIPO (
    VDTiTip    CHAR(5)        DEFAULT '',
    CAETDFch   DATE           DEFAULT '1753-01-01',  -- from when; only orders the ranges
    CAETHFch   DATE           DEFAULT '1753-01-01',  -- expiry
    CAETSerie  CHAR(2)        DEFAULT '',
    CAETInicio INTEGER        DEFAULT 0,
    CAETFinal  INTEGER        DEFAULT 0,
    CAETNro    NUMERIC(11, 0) DEFAULT 0
);
CREATE INDEX CAETIPO_by_type ON CAETIPO (VDTiTip, CAETDFch);

-- CAE ranges of a document type at one branch.
CREATE TABLE VTIPSUC (
    VDTiTip    CHAR(5)        DEFAULT '',
    SucuCod    SMALLINT       DEFAULT 0,
    CAESDFch   DATE           DEFAULT '1753-01-01',  -- from when; only orders the ranges
    CAESHFch   DATE           DEFAULT '1753-01-01',  -- expiry
    CAESSerie  CHAR(2)        DEFAULT '',
    CAESInicio INTEGER        DEFAULT 0,
    CAESFinal  INTEGER        DEFAULT 0,
    CAESNro    NUMERIC(11, 0) DEFAULT 0
);
CREATE INDEX VTIPSUC_by_type ON VTIPSUC (VDTiTip, SucuCod, CAESDFch);

-- Currencies. 1 is the peso, 2 the US dollar.
CREATE TABLE MONEDA (
    Cod_moneda SMALLINT       DEFAULT 0,
    PRIMARY KEY (Cod_moneda)
);

-- Rates. Code 97 holds the UI in MoneIndice; code 98 a daily report's status in Arbitraje_ and its sequence
-- in MoneIndice.
CREATE TABLE COTIZA (
    Cod_moneda SMALLINT       DEFAULT 0,
    Fecha_coti DATE           DEFAULT '1753-01-01',
    Imp_cotiz  NUMERIC(12, 4) DEFAULT 0,
    Arbitraje_ NUMERIC(12, 4) DEFAULT 0,
    MoneIndice NUMERIC(12, 5) DEFAULT 0,
    PRIMARY KEY (Cod_moneda, Fecha_coti)
);

-- VAT codes, whose descriptions begin with BASIC, MINIM or EXENT.
CREATE TABLE IVAS (
    Cod_iva    SMALLINT       DEFAULT 0,
    Des_res_iv CHAR(10)       DEFAULT '',
    PRIMARY KEY (Cod_iva)
);

-- The rate of each VAT code from a date on.
CREATE TABLE IVAHIS (
    Cod_iva    SMALLINT       DEFAULT 0,
    IvaFchVig  DATE           DEFAULT '1753-01-01',
    IvaPor     NUMERIC(5, 2)  DEFAULT 0,
    PRIMARY KEY (Cod_iva, IvaFchVig)
);

-- Tables of other applications. They are only asked whether they still name a workstation or a branch.

CREATE TABLE KAUDTO (
    LogiWkSt   CHAR(10)       DEFAULT ''
);

CREATE TABLE KVENTA (
    LogiWkSt   CHAR(10)       DEFAULT ''
);

CREATE TABLE PAGOLI (
    PagoTip    CHAR(4)        DEFAULT '',
    PagoNro    INTEGER        DEFAULT 0,
    PagoNroLin SMALLINT       DEFAULT 0,
    PagoSucurs SMALLINT       DEFAULT 0,
    PRIMARY KEY (PagoTip, PagoNro, PagoNroLin)
);

CREATE TABLE CAJA (
    Nro_asient INTEGER        DEFAULT 0,
    CajaNro    INTEGER        DEFAULT 0,
    CajaSucuCr SMALLINT       DEFAULT 0,
    CajaSucuDe SMALLINT       DEFAULT 0,
    PRIMARY KEY (Nro_asient, CajaNro)
);

CREATE TABLE LINAST (
    Nro_asient INTEGER        DEFAULT 0,
    Nro_renglo INTEGER        DEFAULT 0,
    RengSucu   SMALLINT       DEFAULT 0,
    PRIMARY KEY (Nro_asient, Nro_renglo)
);

CREATE TABLE LOCALE (
    Cod_local  SMALLINT       DEFAULT 0,
    PRIMARY KEY (Cod_local)
);

CREATE TABLE PROPOS (
    PromNro    INTEGER        DEFAULT 0,
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY (PromNro, SucuCod)
);

CREATE TABLE KSESION (
    ksescod    CHAR(12)       DEFAULT '',
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY (ksescod)
);

CREATE TABLE SISUC (
    [Global]   SMALLINT       DEFAULT 0,
    SisCod     CHAR(3)        DEFAULT '',
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY ([Global], SisCod, SucuCod)
);

CREATE TABLE VTSUC (
    VDTiTip    CHAR(5)        DEFAULT '',
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY (VDTiTip, SucuCod)
);

CREATE TABLE RASISU (
    RasiTip    CHAR(7)        DEFAULT '',
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY (RasiTip, SucuCod)
);

CREATE TABLE SPULT (
    SucuCod    SMALLINT       DEFAULT 0,
    PediFch    DATE           DEFAULT '1753-01-01',
    PRIMARY KEY (SucuCod, PediFch)
);

CREATE TABLE CDSUC (
    CDocuTip   CHAR(7)        DEFAULT '',
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY (CDocuTip, SucuCod)
);

CREATE TABLE COSAME (
    Cod_imputa NUMERIC(12, 0) DEFAULT 0,
    RubFecha   DATE           DEFAULT '1753-01-01',
    SucuCod    SMALLINT       DEFAULT 0,
    PRIMARY KEY (Cod_imputa, RubFecha, SucuCod)
);

CREATE TABLE DEPOSI (
    Cod_deposi SMALLINT       DEFAULT 0,
    DepoSucu   SMALLINT       DEFAULT 0,
    PRIMARY KEY (Cod_deposi)
);
