-- Links beyond the demo catalogue's: a key holding a single quote.
INSERT INTO BDVINCL VALUES ('O''Neil', '205', '3', 'N');
