-- Where the sandbox keeps the facts that cfe_views.sql offers. An installation has tables of its own for them.
-- No row is required: the views fill in what is missing.

-- Where a branch is.
CREATE TABLE SUCULUGAR (
    SucuCod    SMALLINT       DEFAULT 0,
    Ciudad     VARCHAR(30)    DEFAULT NULL,
    Depto      VARCHAR(30)    DEFAULT NULL,
    PRIMARY KEY (SucuCod)
);

-- Where a client is.
CREATE TABLE DEUDLUGAR (
    Nro_deudor INTEGER        DEFAULT 0,
    Direccion  VARCHAR(70)    DEFAULT NULL,
    Ciudad     VARCHAR(30)    DEFAULT NULL,
    Depto      VARCHAR(30)    DEFAULT NULL,
    CodPais    VARCHAR(2)     DEFAULT NULL,
    Pais       VARCHAR(30)    DEFAULT NULL,
    PRIMARY KEY (Nro_deudor)
);

-- The terms of an export or a transfer, and the principal of a sale on another's behalf.
CREATE TABLE DOCUCOND (
    DocuTip    CHAR(7)        DEFAULT '',
    DocuNro    INTEGER        DEFAULT 0,
    ClauVenta  VARCHAR(3)     DEFAULT NULL,
    ModVenta   SMALLINT       DEFAULT NULL,
    ViaTransp  SMALLINT       DEFAULT NULL,
    Traslado   SMALLINT       DEFAULT NULL,
    MdteDoc    VARCHAR(20)    DEFAULT NULL,
    MdteNombre VARCHAR(150)   DEFAULT NULL,
    MdtePais   VARCHAR(2)     DEFAULT NULL,
    PRIMARY KEY (DocuTip, DocuNro)
);

-- What a line sells or withholds.
CREATE TABLE DOCUITEM (
    DocuTip    CHAR(7)        DEFAULT '',
    DocuNro    INTEGER        DEFAULT 0,
    DocuNroLin SMALLINT       DEFAULT 0,
    NomItem    VARCHAR(80)    DEFAULT NULL,
    UniMed     VARCHAR(4)     DEFAULT NULL,
    CodRet     VARCHAR(8)     DEFAULT NULL,
    PRIMARY KEY (DocuTip, DocuNro, DocuNroLin)
);
